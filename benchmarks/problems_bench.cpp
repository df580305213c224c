#include "problems_bench.h"

#include "content_catalogue.h"
#include "editor_tabs.h"
#include "form_rules.h"
#include "platform_file.h"
#include "record_session.h"
#include "yaml_reader.h"

#include <algorithm>
#include <chrono>

namespace kestrune::bench {

namespace {

// The median time of `body` over enough calls to take a few milliseconds, in ms.
template <typename Body> double medianMs(Body body) {
    std::vector<double> times;
    for (int i = 0; i < 201; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + 100, times.end());
    return times[100];
}

} // namespace

std::vector<ProblemsFigure> timeProblems(const std::filesystem::path& tree, int rounds) {
    const ContentCatalogue catalogue = buildCatalogueAt(tree);
    const NameIndex index(catalogue);
    std::vector<ProblemsFigure> figures;
    for (const EditorTab& tab : editorTabs()) {
        const RecordKind& kind = *tab.kinds.front();
        const NameList& names = catalogue.names(kind.list);
        const std::size_t first = catalogue.firstFileRow(kind.list);
        if (names.size() <= first)
            continue;
        // A file from the middle of the list: a typical one.
        const std::string& name = names[first + (names.size() - first) / 2];
        const auto bytes =
            platform::readFile(catalogue.fileOf(kind.list, name), yaml::kContentLimits.maxBytes);
        if (!bytes)
            continue;
        const SessionLoad load = openRecordText(kind, name, bytes.value(), catalogue);
        FormTexts texts(kind);
        for (std::size_t i = 0; i < load.session.fields().size(); ++i)
            texts.at(i) = load.session.fields()[i].text;
        ProblemsFigure figure{std::string(kind.name), {}, {}};
        // What each call made, kept so that no call is left out.
        static volatile std::size_t kept = 0;
        for (int round = 0; round < rounds; ++round) {
            figure.problemsMs.push_back(medianMs([&] {
                const auto loaded = loadedFindings(load.session, catalogue, index);
                kept = kept + formFindings(load.session, texts, loaded, index).size();
            }));
            figure.loadMs.push_back(medianMs([&] {
                kept = kept +
                       openRecordText(kind, name, bytes.value(), catalogue).session.shown().size();
            }));
        }
        figures.push_back(std::move(figure));
    }
    return figures;
}

} // namespace kestrune::bench
