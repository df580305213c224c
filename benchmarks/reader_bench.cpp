// The reader alone against libyaml's parse of the same bytes, on the files of
// the main bench's reader rows, with the limits the program's own paths use.
// Quicker to run than the whole bench when working on the reader:
//   build/bench/benchmarks/reader_bench [--benchmark_filter=...]
#include "content_tree.h"
#include "libyaml_floors.h"
#include "yaml_reader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace kestrune;

std::map<std::string, std::string> files() {
    return {
        {"typical", bench::typicalEquipment("typical")},
        {"realistic", bench::realisticEquipment()},
        {"10000_lines", bench::typicalEquipment("long", 10000)},
        {"general", bench::generalDocument(1000)},
    };
}

} // namespace

int main(int argc, char* argv[]) {
    static const std::map<std::string, std::string> texts = files();
    for (const auto& [name, text] : texts) {
        const std::string& bytes = text;
        benchmark::RegisterBenchmark(("parse/" + name).c_str(), [&bytes](benchmark::State& state) {
            for (auto _ : state)
                bench::parseEvents(bytes);
        });
        benchmark::RegisterBenchmark(("reader/" + name).c_str(), [&bytes](benchmark::State& state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(yaml::readDocument(bytes));
        });
        benchmark::RegisterBenchmark(
            ("reader_content/" + name).c_str(), [&bytes](benchmark::State& state) {
                for (auto _ : state)
                    benchmark::DoNotOptimize(yaml::readDocument(bytes, yaml::kContentLimits));
            });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
