// The editor's entry: no arguments, no settings; it works on the content tree
// around the folder it is started from.
#include "editor_app.h"

int main(int argc, char* argv[]) {
    return kestrune::app::runEditor(argc, argv);
}
