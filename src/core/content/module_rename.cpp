#include "module_rename.h"

#include "module_links.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace kestrune {

namespace fs = std::filesystem;
using yaml::Value;
using yaml::ValueKind;

namespace {

// Threads that write a rename's references; a thread spends most of a write
// waiting for the disk, so more of them than cores still pay.
constexpr std::size_t kRenameWriters = 8;

// `root` with the value at the dotted `key` replaced by `value`; every other
// node, keys included, is the one read, so that what belongs to it stays.
Value replacedAt(const Value& root, std::string_view key, const Value& value) {
    if (root.kind() != ValueKind::Mapping)
        return root;
    const std::size_t dot = key.find('.');
    const std::string_view step = key.substr(0, dot);
    std::vector<Value::Entry> entries;
    entries.reserve(root.entryCount());
    for (std::size_t entry = 0; entry < root.entryCount(); ++entry) {
        const Value& name = root.key(entry);
        if (!name.isString() || name.text() != step)
            entries.emplace_back(name, root.value(entry));
        else if (dot == std::string_view::npos)
            entries.emplace_back(name, value);
        else
            entries.emplace_back(name, replacedAt(root.value(entry), key.substr(dot + 1), value));
    }
    return Value::mapping(std::move(entries));
}

// The new bytes of a file that names the renamed one under `keys`, or
// nothing when it cannot be read or written back.
std::optional<std::string> rewritten(const fs::path& file, const std::vector<std::string>& keys,
                                     std::string_view to) {
    const auto document = yaml::readDocumentFile(file);
    if (!document)
        return std::nullopt;
    Value root = document->root();
    for (const std::string& key : keys)
        root = replacedAt(root, key, Value::string(std::string(to)));
    auto bytes = yaml::writeDocument(root, document->comments());
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

} // namespace

Expected<RenamePlan, RenameRefusal> planRename(const ContentCatalogue& catalogue,
                                               const ReferenceIndex& index, ListId list,
                                               std::string_view from, std::string_view to) {
    const NameList& names = catalogue.names(list);
    const std::string_view head = contentFolder(list).head;
    if (from == head || std::find(names.begin(), names.end(), from) == names.end())
        return Failure{RenameRefusal{RenameRefusal::Reason::NotListed}};
    if (const auto problem = checkFileName(to)) {
        RenameRefusal refusal{RenameRefusal::Reason::BadName};
        refusal.nameProblem = problem;
        return Failure{std::move(refusal)};
    }
    const std::string folded = windowsCaseFolded(to);
    for (const std::string& name : names) {
        if (name != head && windowsCaseFolded(name) == folded && name != from) {
            RenameRefusal refusal{RenameRefusal::Reason::Taken};
            refusal.taken = name;
            return Failure{std::move(refusal)};
        }
    }
    if (auto same = sameNameIgnoringCase(catalogue.folder(list), to); same && *same != from) {
        RenameRefusal refusal{RenameRefusal::Reason::Taken};
        refusal.taken = *same;
        return Failure{std::move(refusal)};
    }

    RenamePlan plan{list,
                    std::string(from),
                    std::string(to),
                    catalogue.fileOf(list, from),
                    catalogue.fileOf(list, to),
                    {}};
    RenameRefusal unreadable{RenameRefusal::Reason::Unreadable};
    const std::vector<Referrer> referrers = index.referrersOf(list, from);
    for (std::size_t i = 0; i < referrers.size();) {
        // One edit per file, with each key that names the renamed one.
        RenameEdit edit{catalogue.fileOf(referrers[i].list, referrers[i].name), {}, {}};
        std::size_t next = i;
        for (; next < referrers.size() && referrers[next].list == referrers[i].list &&
               referrers[next].name == referrers[i].name;
             ++next)
            edit.keys.emplace_back(referrers[next].key);
        auto bytes = linkOutside(catalogue.contentRoot, edit.file)
                         ? std::nullopt
                         : rewritten(edit.file, edit.keys, to);
        if (!bytes)
            unreadable.files.push_back(edit.file);
        else
            edit.bytes = std::move(*bytes);
        plan.edits.push_back(std::move(edit));
        i = next;
    }
    if (!unreadable.files.empty())
        return Failure{std::move(unreadable)};
    return plan;
}

RenameOutcome commitRename(const RenamePlan& plan) {
    RenameOutcome outcome;
    if (auto moved = platform::moveFileNoReplace(plan.fromFile, plan.toFile); !moved) {
        outcome.error = moved.error();
        for (const RenameEdit& edit : plan.edits)
            outcome.unchanged.push_back(edit.file);
        return outcome;
    }
    outcome.renamed = true;

    // Each write waits mostly on the disk's flush, so several threads
    // overlap them. After a failure no further write starts; those already
    // under way finish, and the outcome says which went through.
    // Not a vector<bool>: each element is set by the thread that wrote it.
    std::vector<unsigned char> written(plan.edits.size(), 0);
    std::vector<std::optional<platform::FileError>> errors(plan.edits.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto writeSome = [&] {
        for (std::size_t i;
             !failed.load(std::memory_order_relaxed) &&
             (i = next.fetch_add(1, std::memory_order_relaxed)) < plan.edits.size();) {
            if (auto done = platform::writeFileAtomically(plan.edits[i].file, plan.edits[i].bytes);
                done) {
                written[i] = 1;
            } else {
                errors[i] = done.error();
                failed.store(true, std::memory_order_relaxed);
            }
        }
    };
    {
        std::vector<std::jthread> writers;
        // Without another thread (or room for one), those there are write the
        // rest: the file has been renamed already.
        for (std::size_t t = 1; t < std::min(plan.edits.size(), kRenameWriters); ++t) {
            try {
                writers.emplace_back(writeSome);
            } catch (const std::exception&) {
                break;
            }
        }
        writeSome();
    }
    for (std::size_t i = 0; i < plan.edits.size(); ++i) {
        (written[i] != 0 ? outcome.changed : outcome.unchanged).push_back(plan.edits[i].file);
        if (errors[i] && !outcome.error)
            outcome.error = std::move(errors[i]);
    }
    return outcome;
}

} // namespace kestrune
