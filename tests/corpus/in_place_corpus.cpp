// Changes values in place in every YAML file of a folder, as a property run
// by hand over real files (tools/in-place-corpus): each change must either
// be refused with its reason or give a text that reads back as the document
// with only that value changed, whose bytes differ from the file's only
// within the changed node's lines. Prints what it found; exit 1 on a fault.
#include "platform_file.h"
#include "yaml_in_place.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kestrune::yaml;
namespace fs = std::filesystem;

// Paths to the scalars of a document (not below its keys that are no
// strings), at most `limit` of them.
void scalarPaths(const Value& value, ValuePath& at, std::vector<ValuePath>& out,
                 std::size_t limit) {
    if (out.size() >= limit)
        return;
    if (value.isScalar()) {
        out.push_back(at);
        return;
    }
    if (value.kind() == ValueKind::Sequence) {
        for (std::size_t i = 0; i < value.items().size(); ++i) {
            at.push_back(PathStep::at(i));
            scalarPaths(value.items()[i], at, out, limit);
            at.pop_back();
        }
        return;
    }
    for (std::size_t i = 0; i < value.entryCount(); ++i) {
        if (!value.key(i).isString())
            continue;
        at.push_back(PathStep::keyed(value.key(i).text()));
        scalarPaths(value.value(i), at, out, limit);
        at.pop_back();
    }
}

const char* kindName(InPlaceProblem::Kind kind) {
    static const char* const names[] = {
        "not found",       "through an alias", "aliased",     "merged",
        "key not plain",   "duplicate key",    "flow layout", "shared line",
        "empties mapping", "overlapping",      "unwritable",  "READS DIFFERENTLY",
    };
    return names[static_cast<std::size_t>(kind)];
}

std::size_t lineStart(std::string_view text, std::size_t at) {
    const std::size_t feed = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: in_place_corpus FOLDER\n";
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1]))
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".yml" || entry.path().extension() == ".yaml"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    const Value replacements[] = {Value::string("blade"),
                                  Value::string("true"),
                                  Value::string("a: b # c"),
                                  Value::string("红宝石 §c"),
                                  Value::string(""),
                                  Value::integer(7),
                                  Value::string("it's \"quoted\"\n两行")};
    std::mt19937 random(7);
    std::map<std::string, std::size_t> outcomes;
    std::size_t readable = 0, faults = 0, changes = 0;
    const auto fault = [&](const fs::path& file, const std::string& what) {
        ++faults;
        if (faults <= 20)
            std::cout << "FAULT " << file.string() << ": " << what << "\n";
    };
    for (const fs::path& file : files) {
        const auto bytes = kestrune::platform::readFile(file, 32u << 20);
        if (!bytes)
            continue;
        const auto opened = InPlaceEdit::open(bytes.value());
        if (!opened) {
            ++outcomes["file not read"];
            continue;
        }
        ++readable;
        std::vector<ValuePath> paths;
        ValuePath at;
        scalarPaths(opened->document().root(), at, paths, 400);
        std::shuffle(paths.begin(), paths.end(), random);
        paths.resize(std::min<std::size_t>(paths.size(), 40));
        for (const ValuePath& path : paths) {
            auto edit = InPlaceEdit::open(bytes.value());
            const Value& to = replacements[random() % std::size(replacements)];
            const auto node = edit->nodeAt(path);
            const auto done = edit->set(path, to);
            if (!done) {
                ++outcomes[kindName(done.error().kind)];
                continue;
            }
            const auto result = edit->finish();
            if (!result) {
                ++outcomes[kindName(result.error().kind)];
                if (result.error().kind == InPlaceProblem::Kind::ReadsDifferently)
                    fault(file, "reads differently at " + pathText(path));
                continue;
            }
            ++changes;
            ++outcomes["changed"];
            // Bytes before the node's line and after its last line are kept.
            const std::string& in = bytes.value();
            const std::string& out = result.value();
            const SourceNode& changedNode = edit->source().node(node.value());
            const std::size_t from = lineStart(in, changedNode.begin);
            const std::size_t tail =
                in.size() - std::min(in.size(), in.find('\n', changedNode.end));
            if (out.compare(0, from, in, 0, from) != 0 ||
                (tail > 0 && out.compare(out.size() - tail, tail, in, in.size() - tail, tail) != 0))
                fault(file, "bytes outside the node changed at " + pathText(path));
        }
        // Lists changed item by item: one changed, the last gone, one added.
        std::vector<ValuePath> lists;
        for (const ValuePath& path : paths)
            if (!path.empty() && path.back().isItem && path.back().item == 0)
                lists.emplace_back(path.begin(), path.end() - 1);
        for (const ValuePath& path : lists) {
            auto edit = InPlaceEdit::open(bytes.value());
            const Value* old = &edit->document().root();
            for (const PathStep& step : path)
                old = step.isItem ? &old->items()[step.item] : old->find(step.key);
            std::vector<Value> items(old->items().begin(), old->items().end());
            if (!std::all_of(items.begin(), items.end(),
                             [](const Value& v) { return v.isScalar(); }))
                continue;
            items.back() = Value::string("changed item");
            if (items.size() > 2)
                items.erase(items.begin() + 1);
            items.push_back(Value::string("added: item"));
            const auto done = edit->setItems(path, Value::sequence(items));
            if (!done) {
                ++outcomes[std::string("list: ") + kindName(done.error().kind)];
                continue;
            }
            const auto result = edit->finish();
            ++outcomes[result ? "list changed"
                              : std::string("list: ") + kindName(result.error().kind)];
            if (!result && result.error().kind == InPlaceProblem::Kind::ReadsDifferently)
                fault(file, "a list reads differently at " + pathText(path));
        }
        // Several changes in one file, and a key put in and one taken out.
        if (paths.size() >= 3 && opened->document().root().kind() == ValueKind::Mapping) {
            auto edit = InPlaceEdit::open(bytes.value());
            bool ok = true;
            for (std::size_t i = 0; i < 3 && ok; ++i)
                ok = edit->set(paths[i], replacements[i]).ok();
            ok = ok && edit->insert({}, "zz-added", Value::string("new")).ok();
            if (ok) {
                const auto result = edit->finish();
                ++outcomes[result ? "several changed" : kindName(result.error().kind)];
                if (!result && result.error().kind == InPlaceProblem::Kind::ReadsDifferently)
                    fault(file, "several changes read differently");
            }
            const Value& root = opened->document().root();
            if (root.entryCount() > 1 && root.key(0).isString()) {
                auto removal = InPlaceEdit::open(bytes.value());
                if (removal->remove({}, root.key(0).text())) {
                    const auto result = removal->finish();
                    ++outcomes[result ? "key removed" : kindName(result.error().kind)];
                    if (!result && result.error().kind == InPlaceProblem::Kind::ReadsDifferently)
                        fault(file, "a removal reads differently");
                }
            }
        }
    }
    std::cout << files.size() << " files, " << readable << " read, " << changes
              << " single changes made\n";
    for (const auto& [outcome, count] : outcomes)
        std::cout << "  " << outcome << ": " << count << "\n";
    std::cout << faults << " faults\n";
    return faults == 0 ? 0 : 1;
}
