#include "search_bench.h"

#include "content_catalogue.h"
#include "module_search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ChildRun {
    double seconds;
    std::size_t lines; // of its standard output
};

// Runs `arguments` with LC_ALL=C, reading its whole output from a pipe (grep
// stops at its first match when its output is /dev/null).
ChildRun timedChild(const std::vector<std::string>& arguments) {
    int output[2];
    if (::pipe(output) != 0)
        throw std::runtime_error("pipe");
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::setenv("LC_ALL", "C", 1);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    ::close(output[1]);
    std::size_t lines = 0;
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        lines += static_cast<std::size_t>(std::count(buffer, buffer + got, '\n'));
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const double seconds = secondsSince(started);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        throw std::runtime_error("cannot run " + arguments.front());
    return {seconds, lines};
}

struct InProcess {
    double seconds;    // the catalogue and the whole search
    double firstBatch; // from the search's start to its first hits
    std::size_t hits;
};

InProcess searchInProcess(const fs::path& tree, const std::string& text) {
    const auto started = Clock::now();
    const ContentCatalogue catalogue = buildCatalogueAt(tree);
    const auto searching = Clock::now();
    double firstBatch = 0;
    const SearchSummary summary =
        searchModule(catalogue, {.text = text}, [&](std::span<const SearchHit>) {
            if (firstBatch == 0)
                firstBatch = secondsSince(searching);
        });
    return {secondsSince(started), firstBatch, summary.hits};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

SearchFigures timeSearch(const fs::path& tree, const fs::path& kestrune, int rounds) {
    struct Text {
        std::string label, text;
    };
    // A name with spaces, and the files naming it; the description lines of
    // every equipment file; nothing.
    const std::vector<Text> texts = {
        {"few", "Sword of Dawn 3"}, {"many", "description"}, {"none", "火焰"}};
    std::vector<std::string> grep = {"grep", "-rF", "--", ""};
    for (const ContentFolder& folder : contentFolders())
        grep.push_back(folderPath(tree, folder.list).string());
    const bool process = fs::exists(kestrune);
    SearchFigures figures;
    for (const Text& text : texts) {
        std::fprintf(stderr, "Timing the search for \"%s\"", text.text.c_str());
        grep[3] = text.text;
        std::vector<double> floors, figuresIn, firsts, ratios, processRatios;
        std::size_t hits = 0, lines = 0;
        for (int round = 0; round < rounds; ++round) {
            // The two go first by turns.
            const bool grepFirst = round % 2 == 0;
            ChildRun floor{};
            if (grepFirst)
                floor = timedChild(grep);
            const InProcess search = searchInProcess(tree, text.text);
            if (!grepFirst)
                floor = timedChild(grep);
            floors.push_back(floor.seconds);
            figuresIn.push_back(search.seconds);
            ratios.push_back(search.seconds / floor.seconds);
            if (search.hits > 0)
                firsts.push_back(search.firstBatch * 1e3);
            if (process) {
                const ChildRun find =
                    timedChild({kestrune.string(), "find", "--", text.text, tree.string()});
                processRatios.push_back(find.seconds / floor.seconds);
            }
            hits = search.hits;
            lines = floor.lines;
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, " %zu hits, grep: %zu lines\n", hits, lines);
        const double floor = median(floors);
        // The text itself is on the progress line: a Chinese one would
        // unsettle the table's columns.
        const std::string what = "search, " + text.label + " (" + std::to_string(hits) + " hits)";
        figures.rows.push_back(
            {what + ", in-process", floor * median(ratios), "grep -rF, same folders", floor});
        figures.goals.push_back({"search-" + text.label + "-realistic", ratios, 1.5});
        if (process)
            figures.rows.push_back({what + ", kestrune find", floor * median(processRatios),
                                    "grep -rF, same folders", floor});
        if (!firsts.empty()) {
            figures.rows.push_back({"search, " + text.label + ", first hits", median(firsts) / 1e3,
                                    "the whole search", median(figuresIn)});
            figures.goals.push_back(
                {"search-first-results-ms-" + text.label + "-realistic", firsts, 100});
        }
    }
    return figures;
}

} // namespace kestrune::bench
