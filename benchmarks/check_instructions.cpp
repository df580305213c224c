// The module check on one thread, or its floor (every file read and parsed
// by libyaml, nothing kept), over a content tree, with callgrind collecting
// only while it runs:
//   valgrind --tool=callgrind --collect-atstart=no check_instructions
//       CONTENT-ROOT check|floor
// The check builds the catalogue as `kestrune check` does; the floor lists
// the folders itself.
#include "check_floor.h"
#include "content_catalogue.h"
#include "counted_calls.h"
#include "module_check.h"

#include <benchmark/benchmark.h>

#include <string_view>

int main(int argc, char* argv[]) {
    using namespace kestrune;
    if (argc != 3)
        return 2;
    const std::filesystem::path root = argv[1];
    const bool check = std::string_view(argv[2]) == "check";
    const auto once = [&root, check] {
        if (check) {
            const ContentCatalogue catalogue = buildCatalogueAt(root);
            benchmark::DoNotOptimize(checkModule(catalogue, {1, nullptr}));
        } else {
            benchmark::DoNotOptimize(bench::readAndParseBare(root));
        }
    };
    // The first pass pays for the page cache and the allocator's first pages.
    return bench::countCalls(1, 1, once);
}
