// The reader or libyaml's parse on one of the reader rows' files, a few
// times, with callgrind collecting only while they run:
//   valgrind --tool=callgrind --collect-atstart=no reader_instructions
//       reader|parse typical|realistic|10000_lines|general
// The bench divides the instructions counted by kReads (printed first).
#include "content_tree.h"
#include "counted_calls.h"
#include "libyaml_floors.h"
#include "yaml_reader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

using namespace kestrune;

constexpr int kReads = 3;

std::string fileText(std::string_view name) {
    if (name == "typical")
        return bench::typicalEquipment("typical");
    if (name == "realistic")
        return bench::realisticEquipment();
    if (name == "10000_lines")
        return bench::typicalEquipment("long", 10000);
    return bench::generalDocument(1000);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    const bool reader = std::string_view(argv[1]) == "reader";
    const std::string text = fileText(argv[2]);
    const auto once = [&text, reader] {
        if (reader)
            benchmark::DoNotOptimize(yaml::readDocument(text));
        else
            bench::parseEvents(text);
    };
    return bench::countCalls(1, kReads, once);
}
