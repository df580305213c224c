#include "module_check.h"

#include "editor_tabs.h"
#include "file_name_rules.h"
#include "module_change.h"
#include "module_links.h"
#include "name_table.h"
#include "record_in_order.h"
#include "record_references.h"
#include "user_messages.h"
#include "yaml_in_place.h"
#include "yaml_reader.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <span>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

namespace {

constexpr std::string_view kFileKind = messages::kYamlFileKind;

// The names of each list's files (a head entry names none), for the
// references of a hundred thousand files to be looked up in constant time.
class NameIndex {
public:
    explicit NameIndex(const ContentCatalogue& catalogue) : catalogue_(catalogue) {
        for (const ContentFolder& folder : contentFolders())
            files_[static_cast<std::size_t>(folder.list)] =
                NameTable(catalogue.names(folder.list), catalogue.firstFileRow(folder.list));
    }
    bool contains(ListId list, std::string_view name) const {
        return files_[static_cast<std::size_t>(list)].contains(name);
    }
    // Where a name stands in its list, head entries included: one probe of
    // a hash table, where a search of the sorted list would touch a name at
    // each of its many steps.
    std::optional<std::size_t> rowOf(ListId list, std::string_view name) const {
        const NameList& names = catalogue_.names(list);
        const std::size_t files = catalogue_.firstFileRow(list);
        for (std::size_t row = 0; row < files && row < names.size(); ++row)
            if (names[row] == name)
                return row;
        return files_[static_cast<std::size_t>(list)].find(name);
    }

private:
    const ContentCatalogue& catalogue_;
    std::array<NameTable, kListCount> files_;
};

CheckRule ruleOf(const yaml::ReadError& error) {
    switch (error.kind) {
    case yaml::ReadError::Kind::CannotOpen:
    case yaml::ReadError::Kind::TooLarge:
        return CheckRule::Unreadable;
    case yaml::ReadError::Kind::NotUtf8:
        return CheckRule::NotUtf8;
    default:
        return CheckRule::NotYaml;
    }
}

// Asked for each key of each file: most keys are told apart by their length
// or first byte, without a call to compare.
bool isRecordKey(std::span<const std::string_view> keys, std::string_view key) {
    return std::any_of(keys.begin(), keys.end(), [key](std::string_view candidate) {
        return candidate.size() == key.size() && (key.empty() || candidate[0] == key[0]) &&
               candidate == key;
    });
}

// The rules for one file of a kind, each from the columns of its table.
class FileChecker {
public:
    FileChecker(const ContentCatalogue& catalogue, const NameIndex& index,
                std::vector<Finding>& findings)
        : catalogue_(catalogue), index_(index), findings_(findings) {}

    void check(const RecordKind& kind, const yaml::Document& document, std::string_view bytes) {
        document_ = &document;
        bytes_ = bytes;
        const Value& root = document.root();
        std::optional<std::size_t> stoppedAt;
        if (appliesTo(CheckRule::LoadStop, kind)) {
            const std::optional<LoadStop> stop =
                loadStopOf(kind, document, catalogue_, [this](ListId list, std::string_view name) {
                    return index_.rowOf(list, name);
                });
            if (stop) {
                add(CheckRule::LoadStop, messages::loadStopFinding(kind, *stop));
                stoppedAt = stop->field;
            }
        } else if (appliesTo(CheckRule::NotMapping, kind) && root.kind() != ValueKind::Mapping &&
                   root.kind() != ValueKind::Null) {
            // The editors that keep every key read an empty file as one without keys.
            add(CheckRule::NotMapping, messages::notAMapping());
        }
        if (root.kind() != ValueKind::Mapping)
            return;
        for (const NamedFile& named : namedFiles(kind, root)) {
            if (named.field == stoppedAt || index_.contains(named.list, named.name))
                continue;
            if (named.item)
                addAtItem(messages::danglingItem(named.key, *named.item, named.name, named.list),
                          named.key, *named.item);
            else
                add(CheckRule::DanglingReference,
                    messages::danglingReference(named.key, named.name, named.list),
                    keyAt(root, named.key));
        }
        if (appliesTo(CheckRule::ResetOnSave, kind))
            resets(root, kind);
    }

private:
    // A finding about the value of `key`, if given, is placed at the key.
    void add(CheckRule rule, std::string message, const Value* key = nullptr) {
        const auto [line, column] =
            key != nullptr ? document_->positionOf(*key) : std::pair<std::size_t, std::size_t>{};
        findings_.push_back({line, column, rule, std::move(message)});
    }

    // A dangling item of a list of names, placed at the item: the reader
    // keeps where keys stand, and the rare item that names nothing is found
    // in the text.
    void addAtItem(std::string message, std::string_view key, std::size_t item) {
        std::size_t line = 0, column = 0;
        if (const auto edit = yaml::InPlaceEdit::open(bytes_)) {
            yaml::ValuePath path{yaml::PathStep::keyed(key), yaml::PathStep::at(item)};
            if (const auto node = edit->nodeAt(path))
                std::tie(line, column) =
                    edit->source().lineColumnOf(edit->source().node(node.value()).content);
        }
        findings_.push_back({line, column, CheckRule::DanglingReference, std::move(message)});
    }

    // What a save that rewrites the record would not write back as it is.
    void resets(const Value& root, const RecordKind& kind) {
        for (const FixedValue& fixed : kind.fixedValues) {
            const Value* value = root.find(fixed.key);
            if (value == nullptr)
                continue;
            const bool same = fixed.kind == ValueKind::Sequence
                                  ? value->kind() == ValueKind::Sequence && value->items().empty()
                                  : value->kind() == fixed.kind && value->text() == fixed.text;
            if (same)
                continue;
            const Value written = fixed.kind == ValueKind::Sequence
                                      ? Value::sequence({})
                                      : Value::scalar(fixed.kind, std::string(fixed.text));
            add(CheckRule::ResetOnSave, messages::resetOnSave(fixed.key, *value, written),
                keyAt(root, fixed.key));
        }
        for (std::size_t entry = 0; entry < root.entryCount(); ++entry) {
            const Value& key = root.key(entry);
            if (key.isString() && isRecordKey(kind.keys, key.text()))
                continue;
            const auto renamed =
                std::find_if(kind.fields.begin(), kind.fields.end(), [&](const FieldSpec& field) {
                    return key.isString() && field.inOrderColumns().preferredKey == key.text();
                });
            if (renamed != kind.fields.end())
                add(CheckRule::RenamedKey, messages::renamedOnSave(key.text(), renamed->key), &key);
            else
                add(CheckRule::DroppedKey, messages::droppedOnSave(key.text()), &key);
        }
    }

    const ContentCatalogue& catalogue_;
    const NameIndex& index_;
    std::vector<Finding>& findings_;
    const yaml::Document* document_ = nullptr;
    std::string_view bytes_;
};

std::vector<Finding> checkText(ListId list, std::string_view bytes,
                               const ContentCatalogue& catalogue, const NameIndex& index) {
    std::vector<Finding> findings;
    yaml::ReadLimits limits = yaml::kContentLimits;
    limits.keyPositions = true; // findings point at their keys
    const auto document = yaml::readDocument(bytes, limits);
    if (!document) {
        const yaml::ReadError& error = document.error();
        findings.push_back(
            {error.line, error.column, ruleOf(error), messages::problemOf(error, kFileKind)});
        return findings;
    }
    for (const yaml::DuplicateKey& duplicate : document->duplicateKeys())
        findings.push_back({duplicate.line, duplicate.column, CheckRule::DuplicateKey,
                            messages::duplicateKeyFinding(duplicate)});
    if (const RecordKind* kind = kindOf(list))
        FileChecker(catalogue, index, findings).check(*kind, document.value(), bytes);
    return findings;
}

struct Job {
    ListId list;
    std::size_t row;
};

std::vector<Job> jobsOf(const ContentCatalogue& catalogue) {
    std::vector<Job> jobs;
    jobs.reserve(filesToCheck(catalogue));
    for (const ContentFolder& folder : contentFolders()) {
        const NameList& names = catalogue.names(folder.list);
        for (std::size_t row = catalogue.firstFileRow(folder.list); row < names.size(); ++row)
            jobs.push_back({folder.list, row});
    }
    return jobs;
}

// A worker's open folders, one per list.
class Folders {
public:
    explicit Folders(const ContentCatalogue& catalogue) : catalogue_(catalogue) {}
    platform::FolderReader& of(ListId list) {
        auto& reader = readers_[static_cast<std::size_t>(list)];
        if (!reader)
            reader = std::make_unique<platform::FolderReader>(catalogue_.folder(list));
        return *reader;
    }

private:
    const ContentCatalogue& catalogue_;
    std::array<std::unique_ptr<platform::FolderReader>, kListCount> readers_;
};

std::vector<Finding> readAndCheck(const ContentCatalogue& catalogue, const NameIndex& index,
                                  Folders& folders, const Job& job) {
    const yaml::ReadLimits limits;
    const std::string& name = catalogue.names(job.list)[job.row];
    auto bytes = folders.of(job.list).read(name + ".yml", limits.maxBytes);
    if (!bytes && bytes.error().code == std::errc::too_many_symbolic_link_levels) {
        // A link: read through it only while it stays in the module.
        const std::filesystem::path file = catalogue.fileOf(job.list, name);
        if (const auto link = linkOutside(catalogue.contentRoot, file))
            return {{0, 0, CheckRule::LinkOutside, messages::linkOutsideNotRead(*link)}};
        bytes = platform::readFile(file, limits.maxBytes);
    }
    if (!bytes) {
        const yaml::ReadError error =
            yaml::fileReadError(bytes.error(), catalogue.fileOf(job.list, name));
        return {{0, 0, CheckRule::Unreadable, messages::problemOf(error, kFileKind)}};
    }
    return checkText(job.list, bytes.value(), catalogue, index);
}

// Names that Windows would refuse, or take for another file's, by row.
std::vector<std::vector<Finding>> nameFindings(const ContentCatalogue& catalogue, ListId list) {
    const NameList& names = catalogue.names(list);
    std::vector<std::vector<Finding>> found(names.size());
    std::unordered_map<std::string, std::size_t> seen; // folded name, first row
    seen.reserve(names.size());
    for (std::size_t row = catalogue.firstFileRow(list); row < names.size(); ++row) {
        const std::string& name = names[row];
        if (windowsRefuses(name))
            found[row].push_back({0, 0, CheckRule::WindowsName, messages::windowsRefusesName()});
        const auto [first, inserted] = seen.try_emplace(windowsCaseFolded(name), row);
        if (!inserted)
            found[row].push_back(
                {0, 0, CheckRule::CaseCollision, messages::caseCollision(names[first->second])});
    }
    return found;
}

// What writes that were killed left in a folder.
std::vector<Finding> temporaryFindings(const std::filesystem::path& folder) {
    std::vector<Finding> found;
    const auto listing = platform::listFolder(folder, ".tmp");
    if (!listing)
        return found;
    for (const std::string& name : listing->names) {
        const std::string file = name + ".tmp";
        if (platform::temporaryTargetName(file))
            found.push_back(
                {0, 0, CheckRule::LeftoverTemporary, messages::leftoverTemporary(file)});
    }
    return found;
}

} // namespace

std::filesystem::path pathOf(const ContentCatalogue& catalogue, const FindingsAt& place) {
    if (place.file)
        return *place.file;
    if (!place.row)
        return catalogue.folder(place.list);
    return catalogue.fileOf(place.list, catalogue.names(place.list)[*place.row]);
}

std::size_t filesToCheck(const ContentCatalogue& catalogue) {
    std::size_t files = 0;
    for (const ContentFolder& folder : contentFolders())
        files += catalogue.names(folder.list).size() - catalogue.firstFileRow(folder.list);
    return files;
}

ModuleCheck checkModule(const ContentCatalogue& catalogue, const ModuleCheckOptions& options) {
    const std::vector<Job> jobs = jobsOf(catalogue);
    const NameIndex names(catalogue);
    // A folder that leads out of the module is named, and its files not read.
    std::array<std::optional<LinkOutside>, kListCount> folderLinks;
    for (const ContentFolder& folder : contentFolders())
        folderLinks[static_cast<std::size_t>(folder.list)] =
            linkOutside(catalogue.contentRoot, catalogue.folder(folder.list));
    std::vector<std::vector<Finding>> results(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        Folders folders(catalogue);
        for (std::size_t index; (index = next.fetch_add(1)) < jobs.size();) {
            if (!folderLinks[static_cast<std::size_t>(jobs[index].list)])
                results[index] = readAndCheck(catalogue, names, folders, jobs[index]);
            if (options.done != nullptr)
                options.done->fetch_add(1, std::memory_order_relaxed);
        }
    };
    const unsigned cores = platform::usableCores();
    const std::size_t threads = std::min<std::size_t>(
        options.threads != 0 ? options.threads : cores, std::max<std::size_t>(1, jobs.size()));
    {
        std::vector<std::jthread> pool;
        for (std::size_t i = 1; i < threads; ++i)
            pool.emplace_back([&work] {
                platform::useOwnFileTable();
                work();
            });
        work();
    }

    ModuleCheck check;
    check.filesChecked = jobs.size();
    const auto report = [&](ListId list, std::optional<std::size_t> row,
                            std::vector<Finding> findings) {
        std::erase_if(findings, [&](const Finding& finding) {
            return options.disabled[static_cast<std::size_t>(finding.rule)];
        });
        if (findings.empty())
            return;
        check.findingCount += findings.size();
        check.places.push_back({list, row, std::move(findings)});
    };
    if (hasPendingChange(catalogue.contentRoot)) {
        const std::filesystem::path journal = journalPath(catalogue.contentRoot);
        report(ListId::Equipment, std::nullopt,
               {{0, 0, CheckRule::UnfinishedChange, messages::unfinishedChange(journal)}});
        if (!check.places.empty())
            check.places.back().file = journal;
    }
    std::size_t job = 0;
    for (const ContentFolder& folder : contentFolders()) {
        const ListId list = folder.list;
        std::vector<Finding> folderFindings;
        bool missing = false;
        for (const CatalogueProblem& problem : catalogue.problems) {
            if (problem.list != list)
                continue;
            if (problem.kind == CatalogueProblem::Kind::FolderUnreadable) {
                missing = true;
                if (folder.reportedAtStart) // a module without gems is no fault
                    folderFindings.push_back(
                        {0, 0, CheckRule::Unreadable, messages::folderUnreadable(problem.reason)});
            } else {
                folderFindings.push_back(
                    {0, 0, CheckRule::NameEncoding, messages::namesNotUtf8(problem.skipped)});
            }
        }
        check.contentFound = check.contentFound || !missing;
        if (const auto& link = folderLinks[static_cast<std::size_t>(list)])
            folderFindings.push_back(
                {0, 0, CheckRule::LinkOutside, messages::folderLinkOutsideNotRead(*link)});
        else if (!missing)
            for (Finding& finding : temporaryFindings(catalogue.folder(list)))
                folderFindings.push_back(std::move(finding));
        report(list, std::nullopt, std::move(folderFindings));
        auto names = nameFindings(catalogue, list);
        for (; job < jobs.size() && jobs[job].list == list; ++job) {
            std::vector<Finding> findings = std::move(names[jobs[job].row]);
            findings.insert(findings.end(), std::make_move_iterator(results[job].begin()),
                            std::make_move_iterator(results[job].end()));
            report(list, jobs[job].row, std::move(findings));
        }
    }
    return check;
}

} // namespace kestrune
