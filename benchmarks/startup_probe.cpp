// The editor itself, ending at its first paint: what the start-up figure times.
#include "editor_app.h"
#include "first_paint.h"

int main(int argc, char* argv[]) {
    return kestrune::app::runEditor(argc, argv, kestrune::bench::reportFirstPaint);
}
