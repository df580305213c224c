// Measures the editor against the floors of its work, on this machine, and
// prints a table and one line per goal. Started by ./bench.
#include "check_floor.h"
#include "child_process.h"
#include "choice_box.h"
#include "content_catalogue.h"
#include "content_tree.h"
#include "editor_tabs.h"
#include "entry_kind.h"
#include "gem_kind.h"
#include "libyaml_floors.h"
#include "main_window.h"
#include "module_check.h"
#include "module_references.h"
#include "module_rename.h"
#include "name_models.h"
#include "notifier.h"
#include "panel_saves.h"
#include "platform_file.h"
#include "problems_bench.h"
#include "qt_text.h"
#include "quick_open.h"
#include "record_form.h"
#include "record_panel.h"
#include "record_rewrite.h"
#include "reference_index.h"
#include "search_bench.h"
#include "template_kind.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kestrune;

namespace {

using bench::SilentNotifier;

// Keeps the median time per iteration of every benchmark run.
class MedianCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
            if (run.error_occurred)
                std::fprintf(stderr, "benchmark %s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
        }
        std::fprintf(stderr, ".");
    }
    std::map<std::string, double> seconds;
};

ui::ChoiceBox* mainFileBox(const ui::MainWindow& window) {
    return window.findChild<ui::ChoiceBox*>(QStringLiteral("cbb1"));
}

ui::RecordForm* equipmentForm(const ui::MainWindow& window) {
    return window.findChild<ui::RecordForm*>(QStringLiteral("equipmentForm"));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A median and the range that holds the true median 95 times in 100: the
// values at the ranks that a fair coin's count of heads in as many throws
// falls below, or above, only 2.5 times in 100 (with fewer than 6 values,
// all of them).
struct Spread {
    double median, low, high;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    double term = std::pow(0.5, static_cast<double>(n)); // P(k heads), from k = 0
    double below = term;                                 // P(at most k heads)
    std::size_t rank = 0;
    for (std::size_t k = 1; k < n; ++k) {
        term *= static_cast<double>(n - k + 1) / static_cast<double>(k);
        if (below + term > 0.025)
            break;
        below += term;
        rank = k;
    }
    return {values[n / 2], values[rank], values[n - 1 - rank]};
}

// A figure and its floor timed in turns, a few milliseconds at a time, so
// that a slow spell of the machine falls on both alike: the floor's median
// time of one call, and the figure's as the floor's times the median of the
// turns' ratios.
struct InTurns {
    std::string figure, floor; // the rows' names
    std::function<void()> figureBody, floorBody;
    int rounds = 41;
    std::size_t calls = 0; // in a turn; 0: as many as take about 4 ms
};
std::vector<InTurns>& inTurns() {
    static std::vector<InTurns> pairs;
    return pairs;
}

// Times every pair, and keeps in `spreads` the spread of each figure's
// ratios to its floor.
void timeInTurns(std::map<std::string, double>& seconds, std::map<std::string, Spread>& spreads) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](const std::function<void()>& body, std::size_t calls) {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < calls; ++i)
            body();
        return std::chrono::duration<double>(Clock::now() - start).count() /
               static_cast<double>(calls);
    };
    const std::vector<InTurns>& pairs = inTurns();
    std::vector<std::size_t> calls(pairs.size());
    // Each pair's rounds are spread evenly over the whole time of all the
    // rounds, so that every pair meets every speed the machine has while
    // they run, in about the same share, instead of one speed for all its
    // rounds: a spell of one speed moved a pair's ratio run by run.
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        calls[p] = pairs[p].calls;
        if (calls[p] == 0)
            for (calls[p] = 1;
                 timed(pairs[p].floorBody, calls[p]) * static_cast<double>(calls[p]) < 0.004 &&
                 calls[p] < (1u << 20);)
                calls[p] *= 2;
        for (int round = 0; round < pairs[p].rounds; ++round)
            order.emplace_back((round + 0.5) / pairs[p].rounds, p);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<double>> floors(pairs.size()), ratios(pairs.size());
    for (std::size_t turn = 0; turn < order.size(); ++turn) {
        const std::size_t p = order[turn].second;
        const InTurns& pair = pairs[p];
        // Short turns start after a call of each, untimed: the work between
        // two turns of a pair leaves the caches to others.
        if (pair.calls == 0) {
            pair.floorBody();
            pair.figureBody();
        }
        // The two go first by turns; each turn's figure is divided by its
        // own floor, so that a turn whose pair fell on both speeds is one
        // outlier among the ratios instead of tipping one median.
        const bool floorFirst = floors[p].size() % 2 == 0;
        const double first = timed(floorFirst ? pair.floorBody : pair.figureBody, calls[p]);
        const double second = timed(floorFirst ? pair.figureBody : pair.floorBody, calls[p]);
        const double floor = floorFirst ? first : second;
        floors[p].push_back(floor);
        ratios[p].push_back((floorFirst ? second : first) / floor);
        if (turn % 20 == 0)
            std::fprintf(stderr, ".");
    }
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        // The figure at the floor's median speed.
        spreads[pairs[p].figure] = spreadOf(ratios[p]);
        seconds[pairs[p].floor] = median(floors[p]);
        seconds[pairs[p].figure] = median(floors[p]) * spreads[pairs[p].figure].median;
    }
}

void add(const std::string& name, std::function<void()> body, double minTime = 0.1) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [body](benchmark::State& state) {
                                     for (auto _ : state)
                                         body();
                                 })
        ->MinTime(minTime)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}

enum class Unit { Seconds, Kilobytes, Number, Instructions };

struct Row {
    std::string figure;
    double value;
    std::string floorName;
    double floor;
    Unit unit = Unit::Seconds;
};

// A goal's time ratio and the range of its noise: the range of its median
// in this run, and at least the drift of this machine between runs of the
// same code. A goal may also have a ratio of instructions, which judges it
// then: its time is not met only when its whole range is past the limit.
struct Goal {
    std::string name;
    double ratio;
    double limit;
    double low = ratio;
    double high = ratio;
    double count = 0;
    double countLimit = 0; // 0: no count
};

// From run to run the same code's time ratios moved by up to 5 % either
// way here (docs/performance.md), more than the range of one run's median.
constexpr double kDrift = 0.05;

Goal timeGoal(const std::string& name, const Spread& spread, double limit) {
    return {name, spread.median, limit, std::min(spread.low, spread.median * (1 - kDrift)),
            std::max(spread.high, spread.median * (1 + kDrift))};
}

Goal timeGoal(const std::string& name, double ratio, double limit) {
    return timeGoal(name, {ratio, ratio, ratio}, limit);
}

// `spread`'s range moved to lie around `ratio` as it lay around its median.
Spread around(double ratio, const Spread& spread) {
    return {ratio, ratio * spread.low / spread.median, ratio * spread.high / spread.median};
}

std::string shown(double value, Unit unit) {
    char text[32];
    if (unit == Unit::Number)
        std::snprintf(text, sizeof text, "%.2f", value);
    else if (unit == Unit::Kilobytes)
        std::snprintf(text, sizeof text, "%.1f MB", value / 1024.0);
    else if (unit == Unit::Instructions && value >= 1e6)
        std::snprintf(text, sizeof text, "%.1f M", value / 1e6);
    else if (unit == Unit::Instructions)
        std::snprintf(text, sizeof text, "%.1f k", value / 1e3);
    else if (value >= 0.1)
        std::snprintf(text, sizeof text, "%.3f s", value);
    else if (value >= 1e-4)
        std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", value * 1e6);
    return text;
}

std::string machine() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, model = "unknown processor";
    while (std::getline(cpuinfo, line))
        if (line.starts_with("model name")) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    cpu_set_t cores;
    const int usable = ::sched_getaffinity(0, sizeof cores, &cores) == 0
                           ? CPU_COUNT(&cores)
                           : static_cast<int>(std::thread::hardware_concurrency());
    return model + ", " + std::to_string(usable) + " cores usable";
}

// Reads the content folders' names and nothing more: the system's own loop.
std::size_t listBare(const fs::path& root) {
    std::size_t names = 0;
    for (const ContentFolder& folder : contentFolders()) {
        DIR* stream = ::opendir(folderPath(root, folder.list).c_str());
        if (stream == nullptr)
            continue;
        while (const dirent* entry = ::readdir(stream))
            names += entry->d_name[0] != 0;
        ::closedir(stream);
    }
    return names;
}

double timedListing(const fs::path& root) {
    const auto started = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(listBare(root));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Writes the bytes over a file and flushes them to the disk, nothing more:
// the floor of the durable write.
void bareDurableWrite(const fs::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        std::fprintf(stderr, "bare write failed\n");
    ::close(fd);
}

// The two kinds of content tree every start-up, catalogue, check and panel
// row runs on: numbered names that share one prefix per folder, with every
// reference to a list's first name; and realistic names, with references
// spread over the lists and about 2 % of files naming one that is missing.
struct TreeKind {
    std::string label;  // "" or " realistic": in figure names
    std::string suffix; // "" or "-realistic": in benchmark and goal names
    std::string folder; // the trees' folder names before the size
    std::vector<std::size_t> sizes;
};

const std::vector<TreeKind>& treeKinds() {
    static const std::vector<TreeKind> kinds = {
        {"", "", "", {10, 10000, 100000}},
        {" realistic", "-realistic", "realistic-", {10000, 100000}},
    };
    return kinds;
}

fs::path treeOf(const fs::path& trees, const TreeKind& kind, std::size_t size) {
    return trees / (kind.folder + std::to_string(size));
}

void makeTree(const fs::path& trees, const TreeKind& kind, std::size_t size) {
    if (kind.folder.empty())
        bench::makeContentTree(treeOf(trees, kind, size), size);
    else
        bench::makeRealisticContentTree(treeOf(trees, kind, size), size);
}

// A shell command's wall time, its output dropped.
double timedCommand(const std::string& command) {
    const auto started = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) == -1)
        std::fprintf(stderr, "cannot run: %s\n", command.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::string quotedPath(const fs::path& path) {
    std::string quoted(1, '\''); // the bench's own paths hold no quote
    quoted.append(path.string()).push_back('\'');
    return quoted;
}

// The instructions of one call of a counting program's work, counted by
// callgrind: `program` (in the bench's folder) prints how many calls it
// counted. `what` names them in a complaint.
double instructionsOf(const fs::path& here, const std::string& program,
                      const std::vector<std::string>& arguments, const std::string& what) {
    const fs::path out = here / ("callgrind." + program + "." + std::to_string(::getpid()));
    std::string command = "valgrind --tool=callgrind --collect-atstart=no "
                          "--callgrind-out-file=" +
                          quotedPath(out) + " " + quotedPath(here / program);
    for (const std::string& argument : arguments)
        command.append(1, ' ').append(quotedPath(argument));
    command.append(" 2>/dev/null");
    FILE* output = ::popen(command.c_str(), "r");
    int calls = 0;
    if (output == nullptr || std::fscanf(output, "%d", &calls) != 1)
        calls = 0;
    if (output != nullptr)
        ::pclose(output);
    std::ifstream counts(out);
    double total = 0;
    for (std::string line; std::getline(counts, line);)
        if (line.starts_with("totals: "))
            total = std::stod(line.substr(8));
    fs::remove(out);
    if (calls == 0 || total == 0)
        std::fprintf(stderr, "callgrind gave no count for %s\n", what.c_str());
    return total / std::max(calls, 1);
}

// The reader or libyaml's parse (`side`) on a reader row's file.
double readInstructionsOf(const fs::path& here, const std::string& side, const std::string& file) {
    return instructionsOf(here, "reader_instructions", {side, file}, "the " + side + " of " + file);
}

// A panel's save changing one value, in place or written whole (`side`), of
// the typical file of `editor` in the content tree at `contentRoot`.
double saveInstructionsOf(const fs::path& here, const fs::path& contentRoot,
                          const std::string& editor, const std::string& side) {
    return instructionsOf(here, "save_instructions", {contentRoot.string(), editor, side},
                          "the " + side + " save of a " + editor);
}

// The module check on one thread, or its floor (`side`), over the content
// tree at `contentRoot`.
double checkInstructionsOf(const fs::path& here, const fs::path& contentRoot,
                           const std::string& side) {
    return instructionsOf(here, "check_instructions", {contentRoot.string(), side},
                          "the " + side + " of the check of " + contentRoot.string());
}

// Where a peer's program is: on the PATH, or in the bench's own npm folder.
std::string peerProgram(const std::string& name, const fs::path& npmFolder) {
    const fs::path local = npmFolder / "node_modules" / ".bin" / name;
    if (fs::exists(local))
        return quotedPath(local);
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0 ? name : "";
}

// What PyYAML's C loader and dumper do for `kestrune format --check`: each
// file loaded and dumped again, and the text compared.
constexpr const char* kPyYamlFormatCheck = R"(import os, sys, yaml
differ = 0
for name in sorted(os.listdir(sys.argv[1])):
    if name.endswith('.yml'):
        with open(os.path.join(sys.argv[1], name), encoding='utf-8') as f:
            text = f.read()
        data = yaml.load(text, Loader=yaml.CSafeLoader)
        differ += yaml.dump(data, Dumper=yaml.CSafeDumper, allow_unicode=True) != text
print(differ)
)";

// The peers, where they are installed, on the 10 000-file trees: yamllint
// against `kestrune check`, PyYAML's C loader and dumper and prettier
// against `kestrune format --check` on the equipment folder. Each is run
// once (they take seconds to minutes); kestrune's figure is the median of 3.
void timePeers(const fs::path& here, const fs::path& trees, std::vector<Row>& rows) {
    const fs::path npmFolder = here.parent_path() / "peers";
    const std::string kestrune = quotedPath(here.parent_path() / "src" / "cli" / "kestrune");
    const std::string yamllint = peerProgram("yamllint", npmFolder);
    const std::string prettier = peerProgram("prettier", npmFolder);
    const bool pyyaml =
        std::system("python3 -c 'import yaml; yaml.CSafeLoader' >/dev/null 2>&1") == 0;
    const fs::path script = here / "pyyaml_format_check.py";
    std::ofstream(script) << kPyYamlFormatCheck;
    const auto medianOf3 = [](const std::string& command) {
        return median({timedCommand(command), timedCommand(command), timedCommand(command)});
    };
    for (const TreeKind& kind : treeKinds()) {
        const fs::path tree = treeOf(trees, kind, 10000);
        const fs::path equips = tree / "Modules" / "Equip" / "Equips";
        const std::string files = std::to_string(10000) + kind.label;
        std::fprintf(stderr, "Timing the peers on the 10000%s tree\n", kind.label.c_str());
        const double check = medianOf3(kestrune + " check --quiet " + quotedPath(tree));
        const double format =
            medianOf3("cd " + quotedPath(equips) + " && " + kestrune + " format --check *.yml");
        if (!yamllint.empty())
            rows.push_back(
                {"peer: yamllint, " + files + " files",
                 timedCommand(yamllint + " -d relaxed -f parsable " + quotedPath(tree / "Modules")),
                 "kestrune check", check});
        if (pyyaml)
            rows.push_back(
                {"peer: PyYAML C load + dump, " + files + " equipment files",
                 timedCommand("python3 " + quotedPath(script) + " " + quotedPath(equips)),
                 "kestrune format --check", format});
        if (!prettier.empty())
            rows.push_back(
                {"peer: prettier --check, " + files + " equipment files",
                 timedCommand("cd " + quotedPath(equips) + " && " + prettier + " --check '*.yml'"),
                 "kestrune format --check", format});
    }
}

// The search's rows and goals, on the realistic tree of 100 000 equipment files.
void addSearch(const fs::path& here, const fs::path& trees, std::vector<Row>& rows,
               std::vector<Goal>& goals) {
    const bench::SearchFigures search = bench::timeSearch(
        treeOf(trees, treeKinds()[1], 100000), here.parent_path() / "src" / "cli" / "kestrune");
    for (const bench::SearchRow& row : search.rows)
        rows.push_back({row.figure, row.value, row.floorName, row.floor});
    for (const bench::SearchGoal& goal : search.goals)
        goals.push_back(timeGoal(goal.name, spreadOf(goal.rounds), goal.limit));
}

// Prints the table and one line per goal. A time is met when the whole
// range of its median (widened to the machine's drift between runs) is
// within the limit, not met when the whole range is past it, and within
// noise when the limit falls inside it: there the same code is met in one
// run and not in the next. A goal with a count of instructions is met when
// the count is and its time is not past the limit. The exit status is 1
// when a goal is not met.
// The check's findings for one loaded file of each kind, as a panel shows
// them, on the realistic tree of 100 000 files.
void addProblems(const fs::path& trees, std::vector<Row>& rows, std::vector<Goal>& goals) {
    for (const bench::ProblemsFigure& figure :
         bench::timeProblems(treeOf(trees, treeKinds()[1], 100000))) {
        const Spread problems = spreadOf(figure.problemsMs);
        // The table's figures are in seconds, the goal in milliseconds.
        rows.push_back({"problems of a loaded " + figure.kind + " file", problems.median / 1e3,
                        "its load", spreadOf(figure.loadMs).median / 1e3});
        goals.push_back(timeGoal("problems-one-file-ms-" + figure.kind, problems, 1.0));
    }
}

int report(const std::vector<Row>& rows, const std::vector<Goal>& goals) {
    std::printf("KestruneEditor benchmark on %s\n\n", machine().c_str());
    std::printf("| %-68s | %10s | %-40s | %10s | %7s |\n", "figure", "value", "floor",
                "floor value", "ratio");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(70, '-').c_str(), std::string(12, '-').c_str(),
                std::string(42, '-').c_str(), std::string(13, '-').c_str(),
                std::string(9, '-').c_str());
    for (const Row& row : rows)
        std::printf("| %-68s | %10s | %-40s | %11s | %7.2f |\n", row.figure.c_str(),
                    shown(row.value, row.unit).c_str(), row.floorName.c_str(),
                    shown(row.floor, row.unit).c_str(), row.value / row.floor);
    std::printf("\n");
    bool allMet = true;
    for (const Goal& goal : goals) {
        const bool met = goal.low <= goal.limit && goal.count <= goal.countLimit;
        allMet = allMet && met;
        if (goal.countLimit > 0)
            std::printf("goal %s: %.2f in instructions (limit %.2f), %.2f in time (limit %.2f; "
                        "%.3f to %.3f) %s\n",
                        goal.name.c_str(), goal.count, goal.countLimit, goal.ratio, goal.limit,
                        goal.low, goal.high, met ? "met" : "not met");
        else
            std::printf("goal %s: %.2f (limit %.2f; %.3f to %.3f) %s\n", goal.name.c_str(),
                        goal.ratio, goal.limit, goal.low, goal.high,
                        goal.high <= goal.limit ? "met"
                        : !met                  ? "not met"
                                                : "within noise");
    }
    return allMet ? 0 : 1;
}

} // namespace

// The offscreen platform says, for every popup, what it cannot do.
void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Handles the toolkit's events, resting between rounds, until `done` holds
// or `longest` has passed.
template <typename Done>
void handleEventsUntil(Done done, std::chrono::steady_clock::duration longest) {
    const auto since = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - since < longest) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietOffscreenWarnings);
    const fs::path here = fs::absolute(argv[0]).parent_path();
    const fs::path trees = here / "trees";
    std::vector<Row> rows;
    std::vector<Goal> goals;
    // --check-growth: the one-thread check also on a realistic tree of
    // 400 000 files (made once, a few minutes), against its floor's growth.
    // --peers: yamllint, PyYAML and prettier beside kestrune, where installed.
    const bool peers = std::any_of(
        argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == "--peers"; });
    const bool checkGrowth = std::any_of(argv + 1, argv + argc, [](const char* arg) {
        return std::string_view(arg) == "--check-growth";
    });
    // --start-up: the start-up rows alone, in a minute.
    const bool startUpOnly = std::any_of(argv + 1, argv + argc, [](const char* arg) {
        return std::string_view(arg) == "--start-up";
    });

    // --search: the search rows alone, on the realistic tree of 100 000 files.
    if (std::any_of(argv + 1, argv + argc,
                    [](const char* arg) { return std::string_view(arg) == "--search"; })) {
        makeTree(trees, treeKinds()[1], 100000);
        addSearch(here, trees, rows, goals);
        addProblems(trees, rows, goals);
        return report(rows, goals);
    }

    std::fprintf(stderr, "Making the content trees (once)...\n");
    for (const TreeKind& kind : treeKinds())
        for (const std::size_t size : kind.sizes)
            makeTree(trees, kind, size);
    const TreeKind& realistic = treeKinds()[1];
    if (checkGrowth)
        makeTree(trees, realistic, 400000);

    // Start-up, from process start to the first painted window, on Qt's
    // offscreen platform (with every core, and with one) and on an X server
    // (Xvfb), as a real display draws. The runs take turns, so that a slow
    // moment of the machine falls on all alike.
    bench::VirtualDisplay xvfb;
    cpu_set_t usable;
    int oneCore = 0;
    if (::sched_getaffinity(0, sizeof usable, &usable) == 0)
        while (oneCore < CPU_SETSIZE - 1 && !CPU_ISSET(oneCore, &usable))
            ++oneCore;
    std::vector<std::pair<std::string, bench::Screen>> screens = {
        {"offscreen", {}}, {"offscreen, 1 core", {"offscreen", "", oneCore}}};
    if (xvfb.started())
        screens.emplace_back("X11", xvfb.screen());
    else
        std::fprintf(stderr, "Xvfb is not installed: start-up is timed offscreen only.\n");
    // The floor's listing is timed in the offscreen rounds, before each
    // round's windows: many times, over the rounds, rather than a few at
    // one moment.
    std::map<fs::path, std::vector<double>> listingRuns;
    std::map<fs::path, double> listing;
    long windowPeak = 0, editorPeak = 0;
    for (const auto& [screenName, screen] : screens) {
        std::fprintf(stderr, "Timing start-up (%s)", screenName.c_str());
        constexpr int kRounds = 15;
        std::vector<double> windowRuns;
        std::map<fs::path, std::vector<double>> editorRuns;
        for (int round = 0; round < kRounds; ++round) {
            if (listing.empty())
                for (const TreeKind& kind : treeKinds())
                    for (const std::size_t size : kind.sizes)
                        listingRuns[treeOf(trees, kind, size)].push_back(
                            timedListing(treeOf(trees, kind, size)));
            const bench::FirstPaint window =
                bench::timeToFirstPaint(here / "labelled_window", trees / "10" / "editor", screen);
            windowRuns.push_back(window.seconds);
            if (screen.core < 0)
                windowPeak = std::max(windowPeak, window.peakMemoryKb);
            for (const TreeKind& kind : treeKinds())
                for (const std::size_t size : kind.sizes) {
                    const fs::path tree = treeOf(trees, kind, size);
                    const bench::FirstPaint editor =
                        bench::timeToFirstPaint(here / "startup_probe", tree / "editor", screen);
                    editorRuns[tree].push_back(editor.seconds);
                    if (size == 100000 && kind.folder.empty() && screen.core < 0)
                        editorPeak = std::max(editorPeak, editor.peakMemoryKb);
                }
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
        for (const auto& [tree, runs] : listingRuns)
            listing[tree] = median(runs);
        const double labelledWindow = median(windowRuns);
        const std::string goalScreen =
            screen.core < 0 ? screenName : screenName.substr(0, screenName.find(',')) + "-1-core";
        for (const TreeKind& kind : treeKinds()) {
            std::map<std::size_t, double> startup, floor;
            for (const std::size_t size : kind.sizes) {
                const fs::path tree = treeOf(trees, kind, size);
                startup[size] = median(editorRuns[tree]);
                floor[size] = labelledWindow + listing[tree];
                rows.push_back({"start-up (" + screenName + "), " + std::to_string(size) +
                                    kind.label + " equipment files",
                                startup[size], "labelled window + bare listing", floor[size]});
            }
            // Start-up may grow with the content no faster than its floor does.
            const double growth = startup[100000] / startup[10000];
            const double floorGrowth = floor[100000] / floor[10000];
            rows.push_back(
                {"start-up (" + screenName + ")" + kind.label + " growth, 10000 to 100000 files",
                 growth, "floor's growth", floorGrowth, Unit::Number});
            // The goals are the table's ratios, their ranges those of each
            // round's own ratios, as the runs took turns.
            const fs::path large = treeOf(trees, kind, 100000), middle = treeOf(trees, kind, 10000);
            std::vector<double> ratios, growths;
            for (int round = 0; round < kRounds; ++round) {
                const double window = windowRuns[round];
                const double big = editorRuns[large][round], mid = editorRuns[middle][round];
                ratios.push_back(big / (window + listing[large]));
                growths.push_back((big / mid) /
                                  ((window + listing[large]) / (window + listing[middle])));
            }
            goals.push_back(timeGoal("start-up-100000-" + goalScreen + kind.suffix,
                                     around(startup[100000] / floor[100000], spreadOf(ratios)),
                                     1.2));
            goals.push_back(timeGoal("start-up-growth-" + goalScreen + kind.suffix,
                                     around(growth / floorGrowth, spreadOf(growths)), 1.1));
        }
    }
    rows.push_back({"peak memory, 100000 equipment files", static_cast<double>(editorPeak),
                    "labelled window", static_cast<double>(windowPeak), Unit::Kilobytes});
    if (startUpOnly)
        return report(rows, goals);

    // The rest runs in this process, on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SilentNotifier notifier;

    ContentCatalogue small = buildCatalogue(trees / "10" / "editor");
    ContentCatalogue large = buildCatalogue(trees / "100000" / "editor");
    ui::MainWindow smallWindow(small, notifier), largeWindow(large, notifier);
    smallWindow.show();
    largeWindow.show();
    smallWindow.panel(0)->equip();
    largeWindow.panel(0)->equip();
    QApplication::processEvents();

    // What of start-up grows with the content: the name lists (the boxes'
    // models convert names only when shown). Timed here, where many runs
    // make the figures steady.
    for (const TreeKind& kind : treeKinds())
        for (const std::size_t size : {std::size_t{10000}, std::size_t{100000}}) {
            const fs::path root = treeOf(trees, kind, size);
            const std::string name = std::to_string(size) + kind.suffix;
            add("catalogue_" + name,
                [root] { benchmark::DoNotOptimize(buildCatalogue(root / "editor")); });
            add("listing_" + name, [root] { benchmark::DoNotOptimize(listBare(root)); });
        }
    add("form_10", [&] {
        smallWindow.panel(0)->equip();
        QApplication::processEvents();
    });
    add("form_100000", [&] {
        largeWindow.panel(0)->equip();
        QApplication::processEvents();
    });
    add("models_10", [&] {
        QObject owner;
        ui::NameModels models(small, &owner);
    });
    add("models_100000", [&] {
        QObject owner;
        ui::NameModels models(large, &owner);
    });
    add("popup_10", [&] {
        mainFileBox(smallWindow)->showPopup();
        QApplication::processEvents();
        mainFileBox(smallWindow)->hidePopup();
        QApplication::processEvents();
    });
    add("popup_100000", [&] {
        mainFileBox(largeWindow)->showPopup();
        QApplication::processEvents();
        mainFileBox(largeWindow)->hidePopup();
        QApplication::processEvents();
    });

    // Quick open over the 100 000 main files: a keystroke in its filter, the
    // list narrowed and drawn, against a bare substring scan of the names.
    largeWindow.chooseTab(0);
    largeWindow.quickOpen();
    auto* quick = largeWindow.findChild<ui::QuickOpen*>(QStringLiteral("quickOpen"));
    int keystroke = 0;
    add("quickopen_100000", [quick, &keystroke] {
        // Alternate between a wide and a narrow query, as typing and erasing does.
        quick->filter()->setText(++keystroke % 2 ? QStringLiteral("MENT9")
                                                 : QStringLiteral("ment99"));
        QApplication::processEvents();
    });
    add("substring_100000", [&large, &keystroke] {
        const std::string_view query = ++keystroke % 2 ? "ment9" : "ment99";
        std::size_t found = 0;
        for (const std::string& name : large.names(ListId::Equipment))
            found += name.find(query) != std::string::npos;
        benchmark::DoNotOptimize(found);
    });

    // Loading and saving a typical file and one with a 10 000-line description.
    // The names the files refer to are listed, so that loads run to the end.
    const fs::path loadRoot = trees / "load";
    bench::makeContentTree(loadRoot, 3);
    const fs::path equips = loadRoot / "Modules" / "Equip" / "Equips";
    const std::map<std::string, std::string> files = {
        {"typical", bench::typicalEquipment("typical")},
        {"realistic", bench::realisticEquipment()},
        {"10000_lines", bench::typicalEquipment("long", 10000)},
    };
    for (const auto& [name, text] : files)
        std::ofstream(equips / (name + ".yml"), std::ios::binary) << text;
    // A typical file of each of the other kinds, in folders as small.
    const fs::path modules = loadRoot / "Modules" / "Equip";
    fs::create_directories(modules / "Gems");
    std::ofstream(modules / "Templates" / "typical.yml", std::ios::binary)
        << bench::typicalTemplate();
    std::ofstream(modules / "Entry" / "Basic" / "typical.yml", std::ios::binary)
        << bench::typicalEntry();
    std::ofstream(modules / "Gems" / "typical.yml", std::ios::binary) << bench::typicalGem();
    ContentCatalogue loading = buildCatalogue(loadRoot / "editor");
    ui::MainWindow loadWindow(loading, notifier);
    loadWindow.show();
    // Picks a file in a fresh form, as a user does.
    const auto loadIntoFreshForm = [&loadWindow](const std::string& name) {
        loadWindow.panel(0)->equip();
        auto* box = mainFileBox(loadWindow);
        box->setCurrentIndex(box->findText(QString::fromStdString(name)));
        loadWindow.panel(0)->reador1();
    };
    std::map<std::string, yaml::Value> records;
    for (const auto& [name, text] : files) {
        loadIntoFreshForm(name);
        records[name] = recordFromForm(equipmentForm(loadWindow)->texts());
        const std::string& bytes = text;
        const yaml::Value& record = records[name];
        const fs::path file = equips / (name + ".yml");
        add("load_" + name, [&loadWindow] { loadWindow.panel(0)->reador1(); });
        inTurns().push_back({"reader_" + name, "parse_" + name,
                             [&bytes] { benchmark::DoNotOptimize(yaml::readDocument(bytes)); },
                             [&bytes] { bench::parseEvents(bytes); }});
        add("writer_" + name, [&record] { benchmark::DoNotOptimize(yaml::writeDocument(record)); });
        add("emit_" + name, [&record] { benchmark::DoNotOptimize(bench::emitEvents(record)); });
        add(
            "durable_" + name, [&bytes, file] { (void)platform::writeFileAtomically(file, bytes); },
            0.3);
        const fs::path bare = loadRoot / ("bare_" + name);
        add(
            "fsync_" + name, [&bytes, bare] { bareDurableWrite(bare, bytes); }, 0.3);
        add(
            "save_" + name, [&loadWindow] { loadWindow.panel(0)->rorw1(); }, 0.3);
    }

    // The module check on the tree of 100 000 equipment files, with all the
    // machine's cores and with one, against reading and parsing every file
    // on one thread.
    // The one-thread check takes seconds a turn, and this machine's speed
    // changes every few seconds: more turns steady the median.
    const auto addCheck = [](const std::string& name, const fs::path& checkRoot, bool all,
                             int rounds) {
        const auto checkWith = [checkRoot](unsigned threads) {
            const ContentCatalogue catalogue = buildCatalogueAt(checkRoot);
            benchmark::DoNotOptimize(checkModule(catalogue, {threads, nullptr}));
        };
        if (all)
            add("checkall_" + name, [checkWith] { checkWith(0); });
        inTurns().push_back(
            {"checkone_" + name, "checkfloor_" + name, [checkWith] { checkWith(1); },
             [checkRoot] { benchmark::DoNotOptimize(bench::readAndParseBare(checkRoot)); }, rounds,
             1});
    };
    for (const TreeKind& kind : treeKinds())
        addCheck("100000" + kind.suffix, treeOf(trees, kind, 100000), true, 15);

    // Who names whom: the index of the whole module, made after start-up on
    // all cores; the count a panel shows after a save; a rename of a
    // template that a thousand gems name, and back.
    const fs::path indexRoot = treeOf(trees, treeKinds().front(), 100000);
    const ContentCatalogue indexed = buildCatalogueAt(indexRoot);
    inTurns().push_back({"refindex_100000", "checkall_100000",
                         [&indexed] { benchmark::DoNotOptimize(ReferenceIndex::build(indexed)); },
                         [indexRoot] {
                             const ContentCatalogue catalogue = buildCatalogueAt(indexRoot);
                             benchmark::DoNotOptimize(checkModule(catalogue, {0, nullptr}));
                         },
                         9, 1});
    auto usedIndex = std::make_shared<ReferenceIndex>(ReferenceIndex::build(indexed));
    const std::string savedName = indexed.names(ListId::Equipment).back();
    // The count a template panel shows for the template every equipment file
    // names: 100 000 referrers.
    const std::string mostNamed =
        indexed.names(ListId::Templates)[indexed.firstFileRow(ListId::Templates)];
    add("usedby_after_save", [&indexed, usedIndex, savedName, mostNamed] {
        usedIndex->update(ListId::Equipment, savedName,
                          namedFilesOf(indexed, ListId::Equipment, savedName));
        benchmark::DoNotOptimize(usedIndex->countOf(ListId::Templates, mostNamed));
    });
    const fs::path renameRoot = trees / "rename-1000";
    if (!fs::exists(renameRoot / "editor")) {
        for (const char* folder : {"Equips", "Templates", "Gems", "Entry/Basic", "Entry/Random"})
            fs::create_directories(renameRoot / "Modules" / "Equip" / folder);
        fs::create_directories(renameRoot / "Modules" / "Occupation" / "Occupation");
        fs::create_directories(renameRoot / "editor");
        std::ofstream(renameRoot / "Modules/Equip/Templates/t_a.yml") << "name: a\n";
        for (int i = 0; i < 1000; ++i)
            std::ofstream(renameRoot / "Modules/Equip/Gems" / ("gem" + std::to_string(i) + ".yml"))
                << "# gem " << i << "\nname: gem" << i << "\ntemplate: t_a\nentry: atk\n";
    }
    add(
        "rename_1000",
        [renameRoot] {
            for (const auto& [from, to] : {std::pair("t_a", "t_b"), std::pair("t_b", "t_a")}) {
                const auto plan = planRename(renameRoot, ListId::Templates, from, to);
                if (plan.ok())
                    benchmark::DoNotOptimize(commitRename(plan.value()));
            }
        },
        0.5);
    if (checkGrowth)
        addCheck("400000" + realistic.suffix, treeOf(trees, realistic, 400000), false, 5);

    // A large general document, as the formatter and the other editors meet
    // them: thousands of keys, sequences of mappings, every kind of scalar.
    const std::string generalText = bench::generalDocument(1000);
    const yaml::Value general = yaml::readDocument(generalText)->root();
    inTurns().push_back(
        {"reader_general", "parse_general",
         [&generalText] { benchmark::DoNotOptimize(yaml::readDocument(generalText)); },
         [&generalText] { bench::parseEvents(generalText); }});
    add("writer_general", [&general] { benchmark::DoNotOptimize(yaml::writeDocument(general)); });
    add("emit_general", [&general] { benchmark::DoNotOptimize(bench::emitEvents(general)); });

    // The other editors: choosing their tab (the panel is built) with 100 000
    // names in each of its lists, and loading and saving a typical file of
    // each kind in the small tree, against the equipment form's figures for
    // the same work.
    std::fprintf(stderr, "Making the editors' content tree (once)...\n");
    const fs::path panelRoot = trees / "panels";
    bench::makePanelTree(panelRoot, 100000);
    ContentCatalogue panelNames = buildCatalogue(panelRoot / "editor");
    ui::MainWindow panelWindow(panelNames, notifier);
    panelWindow.show();
    ui::PanelLists panelModels(panelNames, &panelWindow);
    // The same on realistic names, where the panels load and save their
    // typical file among the 100 000.
    const fs::path realisticPanelRoot = trees / "panels-realistic";
    bench::makeRealisticPanelTree(realisticPanelRoot, 100000);
    ContentCatalogue realisticPanelNames = buildCatalogue(realisticPanelRoot / "editor");
    ui::MainWindow realisticPanelWindow(realisticPanelNames, notifier);
    realisticPanelWindow.show();
    ui::PanelLists realisticPanelModels(realisticPanelNames, &realisticPanelWindow);
    struct Editor {
        std::string name;
        const EditorTab& tab;
    };
    const std::vector<Editor> editors = {
        {"template", editorTabs()[1]}, {"entry", editorTabs()[2]}, {"gem", editorTabs()[3]}};
    ui::PanelLists loadingModels(loading, &loadWindow);
    std::map<std::string, std::unique_ptr<ui::RecordPanel>> panels;
    // The content root of each save-in-place pair, for its count.
    std::map<std::string, fs::path> inPlaceRoots;
    // Each tab in turns with the equipment form it is measured against.
    const auto addTab = [&notifier, &largeWindow](const std::string& name, const Editor& editor,
                                                  const ContentCatalogue& names,
                                                  ui::PanelLists& models, ui::MainWindow& window) {
        inTurns().push_back({"tab_" + name, "tabfloor_" + name,
                             [&window, &names, &models, &notifier, &tab = editor.tab] {
                                 auto panel = std::make_unique<ui::RecordPanel>(tab, names, models,
                                                                                notifier, &window);
                                 panel->equip();
                                 QApplication::processEvents();
                             },
                             [&largeWindow] {
                                 largeWindow.panel(0)->equip();
                                 QApplication::processEvents();
                             }});
    };
    // Each panel's load and save in turns with the equipment form's, which
    // holds its typical file then.
    const auto addPanel = [&notifier, &panels, &inPlaceRoots,
                           &loadWindow](const std::string& name, const Editor& editor,
                                        const ContentCatalogue& names, ui::PanelLists& models,
                                        ui::MainWindow& window) {
        auto& panel = panels[name] =
            std::make_unique<ui::RecordPanel>(editor.tab, names, models, notifier, &window);
        panel->equip();
        ui::RecordPanel* shown = panel.get();
        inTurns().push_back({"panelload_" + name, "panelloadfloor_" + name,
                             [shown] {
                                 shown->form()->fileBox()->setEditText(QStringLiteral("typical"));
                                 shown->reador1();
                             },
                             [&loadWindow] { loadWindow.panel(0)->reador1(); }});
        inTurns().push_back({"panelsave_" + name, "panelsavefloor_" + name,
                             [shown] { shown->rorw1(); },
                             [&loadWindow] { loadWindow.panel(0)->rorw1(); }});
        // A save that changes one value: in place in the file as loaded,
        // against the same save written whole, as a new file is (to two
        // names in turn, each saved from the other).
        const QString field = bench::changedField(editor.name);
        if (!bench::hasChangedField(*shown, field))
            return;
        ui::RecordPanel* inPlace = (panels[name + "-in-place"] = std::make_unique<ui::RecordPanel>(
                                        editor.tab, names, models, notifier, &window))
                                       .get();
        ui::RecordPanel* whole = (panels[name + "-whole"] = std::make_unique<ui::RecordPanel>(
                                      editor.tab, names, models, notifier, &window))
                                     .get();
        for (ui::RecordPanel* panel : {inPlace, whole}) {
            panel->equip();
            panel->form()->fileBox()->setEditText(QStringLiteral("typical"));
            panel->reador1();
        }
        inPlaceRoots[name] = names.contentRoot;
        inTurns().push_back(
            {"panelchange_" + name, "panelwhole_" + name,
             [inPlace, field] { bench::saveInPlace(*inPlace, field); },
             [whole, saves = std::make_shared<bench::WholeSaves>(field)] { saves->save(*whole); }});
        if (name != editor.name)
            return; // the undo rows once per kind
        const auto makePanel = [&](const std::string& key) {
            ui::RecordPanel* panel = (panels[name + key] = std::make_unique<ui::RecordPanel>(
                                          editor.tab, names, models, notifier, &window))
                                         .get();
            panel->equip();
            panel->form()->fileBox()->setEditText(QStringLiteral("typical"));
            panel->reador1();
            panel->form()->fileBox()->setEditText(ui::toQt("typical-" + key));
            bench::changeValue(*panel, field);
            panel->rorw1(); // a file of its own
            return panel;
        };
        // A save and its undo against the save alone: the undo puts the
        // replaced bytes back through the safe write, as the save wrote them.
        // Each body can run any number of times in a row.
        ui::RecordPanel* undoing = makePanel("undo");
        ui::RecordPanel* saving = makePanel("save");
        // Each save writes a value the file has not held just before, so that
        // every save is a step and every undo writes.
        const auto changeAgain = [field](ui::RecordPanel* panel, int& count) {
            auto* line = panel->form()->findChild<QLineEdit*>(field);
            line->setText(QStringLiteral("name %1").arg(++count));
        };
        inTurns().push_back({"panelundo_" + name, "panelundosave_" + name,
                             [undoing, changeAgain, count = std::make_shared<int>(0)] {
                                 changeAgain(undoing, *count);
                                 undoing->rorw1();
                                 undoing->steps()->undo();
                             },
                             [saving, changeAgain, count = std::make_shared<int>(0)] {
                                 changeAgain(saving, *count);
                                 saving->rorw1();
                             }});
        // A keystroke in a field with 500 steps on the stack, against one
        // with next to none: the typing merges into the top step either way.
        const auto press = [](QWidget* widget, bool letter) {
            const Qt::Key key = letter ? Qt::Key_A : Qt::Key_Backspace;
            const QString text = letter ? QStringLiteral("a") : QString();
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(widget, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(widget, &up);
        };
        ui::RecordPanel* busy = makePanel("busy");
        ui::RecordPanel* calm = makePanel("calm");
        auto* busyName = busy->form()->findChild<QLineEdit*>(field);
        QWidget* busyOther = busy->form()->fileBox()->lineEdit();
        // Keys in two fields by turns, and back: each a step of its own.
        for (int step = 0; step < 500; ++step)
            press(step % 2 == 0 ? static_cast<QWidget*>(busyName) : busyOther, step % 4 < 2);
        auto* calmName = calm->form()->findChild<QLineEdit*>(field);
        inTurns().push_back({"typing500_" + name, "typing0_" + name,
                             [busyName, press, letter = std::make_shared<bool>(true)] {
                                 press(busyName, *letter);
                                 *letter = !*letter;
                             },
                             [calmName, press, letter = std::make_shared<bool>(true)] {
                                 press(calmName, *letter);
                                 *letter = !*letter;
                             }});
    };
    for (const Editor& editor : editors) {
        addTab(editor.name, editor, panelNames, panelModels, panelWindow);
        addPanel(editor.name, editor, loading, loadingModels, loadWindow);
        const std::string name = editor.name + realistic.suffix;
        addTab(name, editor, realisticPanelNames, realisticPanelModels, realisticPanelWindow);
        addPanel(name, editor, realisticPanelNames, realisticPanelModels, realisticPanelWindow);
    }

    // A window builds its module's reference index on threads of its own a
    // moment after it is shown. The rows are timed once those builds are
    // done, not beside them.
    std::fprintf(stderr, "Waiting for the windows' reference indexes...\n");
    const ui::MainWindow* const windows[] = {&smallWindow, &largeWindow, &loadWindow, &panelWindow,
                                             &realisticPanelWindow};
    handleEventsUntil(
        [&] {
            return std::none_of(
                std::begin(windows), std::end(windows),
                [](const ui::MainWindow* window) { return !window->references()->isReady(); });
        },
        std::chrono::minutes(2));

    std::fprintf(stderr, "Timing the form, loading and saving");
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(
        &collector, "^(catalogue|listing|form|models|popup|reader|parse|writer|"
                    "emit|durable|fsync|check[a-z]+|quickopen|substring|refindex|usedby|rename)_");
    // Each load and save runs on the form its file was loaded into.
    for (const auto& [name, text] : files) {
        loadIntoFreshForm(name);
        benchmark::RunSpecifiedBenchmarks(&collector, "^(load|save)_" + name + "/");
    }
    for (const auto& [name, panel] : panels) {
        panel->form()->fileBox()->setEditText(QStringLiteral("typical"));
        panel->reador1();
    }
    loadIntoFreshForm("typical");
    // The saves above changed folders that the windows watch: they list
    // them again and update their indexes once the changes pause, on
    // threads of their own. The rows timed in turns come after that.
    handleEventsUntil([] { return false; }, std::chrono::seconds(3));
    std::map<std::string, Spread> spreads;
    timeInTurns(collector.seconds, spreads);
    std::fprintf(stderr, "\n");
    const auto& s = collector.seconds;
    const auto inTurnsGoal = [&spreads](const std::string& name, const std::string& figure,
                                        double limit) {
        return timeGoal(name, spreads.at(figure), limit);
    };
    // The reader's instructions against the parse's, which do not change
    // with the machine's speed.
    const bool valgrind = std::system("command -v valgrind >/dev/null 2>&1") == 0;
    if (!valgrind)
        std::fprintf(stderr, "valgrind is not installed: no instruction counts.\n");
    const auto addReaderGoal = [&](const std::string& name, const std::string& label) {
        Goal goal = inTurnsGoal("reader-" + name, "reader_" + name, 1.3);
        if (valgrind) {
            const double reader = readInstructionsOf(here, "reader", name);
            const double parse = readInstructionsOf(here, "parse", name);
            rows.push_back({"reader, " + label + ", instructions", reader, "libyaml parse", parse,
                            Unit::Instructions});
            goal.count = reader / parse;
            goal.countLimit = 1.25;
        }
        goals.push_back(goal);
    };

    for (const TreeKind& kind : treeKinds()) {
        const std::string& x = kind.suffix;
        const double growth = s.at("catalogue_100000" + x) / (10 * s.at("catalogue_10000" + x));
        const double floorGrowth = s.at("listing_100000" + x) / (10 * s.at("listing_10000" + x));
        rows.push_back({"name lists, 100000" + kind.label + " files", s.at("catalogue_100000" + x),
                        "bare listing", s.at("listing_100000" + x)});
        rows.push_back({"name lists, 10000" + kind.label + " files", s.at("catalogue_10000" + x),
                        "bare listing", s.at("listing_10000" + x)});
        rows.push_back({"name lists' growth 10000 to 100000" + kind.label + ", vs linear", growth,
                        "bare listing's growth", floorGrowth, Unit::Number});
    }

    const double handoff = s.at("models_100000") - s.at("models_10");
    rows.push_back({"form build (equip), 100000 names", s.at("form_100000"),
                    "form with 10 names + names handed over", s.at("form_10") + handoff});
    rows.push_back({"names handed to the boxes, 100000 names", s.at("models_100000"), "10 names",
                    s.at("models_10")});
    rows.push_back({"main-file list opened and closed, 100000 names", s.at("popup_100000"),
                    "10 names", s.at("popup_10")});
    goals.push_back(
        timeGoal("form-build-100000", s.at("form_100000") / (s.at("form_10") + handoff), 1.5));
    for (const auto& [name, text] : files) {
        const std::string label = name == "typical"     ? "typical file"
                                  : name == "realistic" ? "realistic file"
                                                        : "10000-line description";
        rows.push_back({"load (reador1), " + label, s.at("load_" + name), "libyaml parse",
                        s.at("parse_" + name)});
        rows.push_back(
            {"reader, " + label, s.at("reader_" + name), "libyaml parse", s.at("parse_" + name)});
        rows.push_back({"save (rorw1), " + label, s.at("save_" + name),
                        "libyaml emit + bare write and flush",
                        s.at("emit_" + name) + s.at("fsync_" + name)});
        rows.push_back(
            {"writer, " + label, s.at("writer_" + name), "libyaml emit", s.at("emit_" + name)});
        rows.push_back({"durable write, " + label, s.at("durable_" + name), "bare write and flush",
                        s.at("fsync_" + name)});
        addReaderGoal(name, label);
        goals.push_back(
            timeGoal("writer-" + name, s.at("writer_" + name) / s.at("emit_" + name), 2.0));
    }

    rows.push_back(
        {"reader, general document (" + std::to_string(generalText.size() / 1024) + " KB)",
         s.at("reader_general"), "libyaml parse", s.at("parse_general")});
    rows.push_back(
        {"writer, general document", s.at("writer_general"), "libyaml emit", s.at("emit_general")});
    addReaderGoal("general", "general document");
    for (const TreeKind& kind : {treeKinds()[0], realistic})
        for (const Editor& editor : editors) {
            const std::string name = editor.name + kind.suffix;
            const std::string among = kind.folder.empty() ? "" : " among 100000" + kind.label;
            rows.push_back({"choosing the " + editor.name + " tab, 100000" + kind.label + " names",
                            s.at("tab_" + name), "form build (equip), 100000 names",
                            s.at("tabfloor_" + name)});
            rows.push_back({"load, typical " + editor.name + " file" + among,
                            s.at("panelload_" + name), "load (reador1), typical file",
                            s.at("panelloadfloor_" + name)});
            rows.push_back({"save, typical " + editor.name + " file" + among,
                            s.at("panelsave_" + name), "save (rorw1), typical file",
                            s.at("panelsavefloor_" + name)});
            goals.push_back(inTurnsGoal("tab-" + name, "tab_" + name, 1.5));
            goals.push_back(inTurnsGoal("load-" + name, "panelload_" + name, 1.5));
            goals.push_back(inTurnsGoal("save-" + name, "panelsave_" + name, 1.5));
            if (s.contains("panelchange_" + name)) {
                rows.push_back({"save changing one value, in place, " + editor.name + among,
                                s.at("panelchange_" + name), "the same written whole",
                                s.at("panelwhole_" + name)});
                Goal goal = inTurnsGoal("save-in-place-" + name, "panelchange_" + name, 1.0);
                // Both saves are mostly the flush of a file of the same size,
                // so their times sit at the limit; their instructions (the
                // program's own work, not the system's) decide.
                if (valgrind) {
                    const fs::path& root = inPlaceRoots.at(name);
                    const double inPlace = saveInstructionsOf(here, root, editor.name, "in-place");
                    const double whole = saveInstructionsOf(here, root, editor.name, "whole");
                    rows.push_back({"save in place, instructions, " + editor.name + among, inPlace,
                                    "the same written whole", whole, Unit::Instructions});
                    goal.count = inPlace / whole;
                    goal.countLimit = 1.0;
                }
                goals.push_back(goal);
            }
            if (s.contains("panelundo_" + name)) {
                // An undo costs no more than the save: the pair at most twice the save.
                rows.push_back({"save and its undo, " + editor.name, s.at("panelundo_" + name),
                                "the save alone", s.at("panelundosave_" + name)});
                goals.push_back(inTurnsGoal("save-and-undo-" + name, "panelundo_" + name, 2.0));
                rows.push_back({"a keystroke, 500 steps on the stack, " + editor.name,
                                s.at("typing500_" + name), "the same with next to none",
                                s.at("typing0_" + name)});
                goals.push_back(
                    timeGoal("keystroke-500-steps-ms-" + name,
                             (s.at("typing500_" + name) - s.at("typing0_" + name)) * 1e3, 1.0));
            }
        }
    goals.push_back(timeGoal("writer-general", s.at("writer_general") / s.at("emit_general"), 2.0));

    rows.push_back({"quick open, a keystroke with 100000 names", s.at("quickopen_100000"),
                    "bare substring scan of the names", s.at("substring_100000")});
    // A keystroke must redraw within a frame: 16 ms.
    goals.push_back(timeGoal("quick-open-keystroke-ms", s.at("quickopen_100000") * 1e3, 16.0));

    const unsigned cores = platform::usableCores();
    for (const TreeKind& kind : treeKinds()) {
        const std::string& x = kind.suffix;
        const double floor = s.at("checkfloor_100000" + x);
        rows.push_back(
            {"module check, 100000" + kind.label + " files, " + std::to_string(cores) + " threads",
             s.at("checkall_100000" + x), "read and parse each file, one thread", floor});
        rows.push_back({"module check, 100000" + kind.label + " files, 1 thread",
                        s.at("checkone_100000" + x), "read and parse each file, one thread",
                        floor});
        if (cores >= 4)
            goals.push_back(
                timeGoal("check-all-cores" + x, s.at("checkall_100000" + x) / floor, 0.5));
        // Its instructions, which the machine's speed does not move, on the
        // tree of 10 000 (the ratio is the same on 100 000, in a tenth of the
        // time); the time then is not met only when its whole range is past.
        Goal oneCore = inTurnsGoal("check-one-core" + x, "checkone_100000" + x, 1.3);
        if (valgrind) {
            const fs::path counted = treeOf(trees, kind, 10000);
            const double check = checkInstructionsOf(here, counted, "check");
            const double bare = checkInstructionsOf(here, counted, "floor");
            rows.push_back({"module check, 10000" + kind.label + " files, 1 thread, instructions",
                            check, "read and parse each file, one thread", bare,
                            Unit::Instructions});
            oneCore.count = check / bare;
            oneCore.countLimit = 1.3;
        }
        goals.push_back(oneCore);
    }
    rows.push_back({"reference index, 100000 files, " + std::to_string(cores) + " threads",
                    s.at("refindex_100000"), "module check, all threads", s.at("checkall_100000")});
    goals.push_back(inTurnsGoal("reference-index", "refindex_100000", 0.5));
    goals.push_back(timeGoal("used-by-after-save-ms", s.at("usedby_after_save") * 1e3, 16.0));
    // A rename there and back, with everything it reads: half of it is one rename.
    goals.push_back(timeGoal("rename-1000-references-s", s.at("rename_1000") / 2, 1.0));
    if (checkGrowth) {
        // The check may grow with the files no faster than reading and
        // parsing them does.
        const std::string& x = realistic.suffix;
        const double growth = s.at("checkone_400000" + x) / s.at("checkone_100000" + x);
        const double floorGrowth = s.at("checkfloor_400000" + x) / s.at("checkfloor_100000" + x);
        rows.push_back({"module check, 400000 realistic files, 1 thread",
                        s.at("checkone_400000" + x), "read and parse each file, one thread",
                        s.at("checkfloor_400000" + x)});
        rows.push_back({"module check growth 100000 to 400000 realistic, 1 thread", growth,
                        "floor's growth", floorGrowth, Unit::Number});
        const Spread& small = spreads.at("checkone_100000" + x);
        const Spread& big = spreads.at("checkone_400000" + x);
        goals.push_back(timeGoal("check-growth" + x,
                                 {growth / floorGrowth, big.low / small.high, big.high / small.low},
                                 1.05));
    }

    addSearch(here, trees, rows, goals);
    addProblems(trees, rows, goals);
    if (peers)
        timePeers(here, trees, rows);

    return report(rows, goals);
}
