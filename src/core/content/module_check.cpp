#include "module_check.h"

#include "equipment_kind.h"
#include "file_name_rules.h"
#include "record_load.h"
#include "text_forms.h"
#include "user_messages.h"
#include "yaml_reader.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace kestrune {

using messages::inQuotes;
using yaml::Value;
using yaml::ValueKind;

namespace {

// The pieces as one text, built once: findings can come by the hundred
// thousand.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

// The rows of a list that are files: all but a head entry.
std::size_t firstFileRow(const ContentCatalogue& catalogue, ListId list) {
    return contentFolder(list).head.empty() || catalogue.names(list).empty() ? 0 : 1;
}

// The names of each list's files (a head entry names none), for the
// references of a hundred thousand files to be looked up in constant time.
class NameIndex {
public:
    explicit NameIndex(const ContentCatalogue& catalogue) {
        for (const ContentFolder& folder : contentFolders()) {
            const NameList& names = catalogue.names(folder.list);
            auto& files = files_[static_cast<std::size_t>(folder.list)];
            files.reserve(names.size());
            for (std::size_t row = firstFileRow(catalogue, folder.list); row < names.size(); ++row)
                files.insert(names[row]);
        }
    }
    bool contains(ListId list, std::string_view name) const {
        return files_[static_cast<std::size_t>(list)].contains(name);
    }

private:
    std::array<std::unordered_set<std::string_view>, kListCount> files_;
};

// A value as a finding names it: a scalar's text, or its kind.
std::string valueInWords(const Value& value) {
    switch (value.kind()) {
    case ValueKind::Sequence:
        return value.items().empty() ? "[]" : "序列";
    case ValueKind::Mapping:
        return value.entryCount() == 0 ? "{}" : "映射";
    case ValueKind::Null:
        return "空值";
    case ValueKind::String:
        return inQuotes(value.text());
    default:
        return value.text(); // a number, a flag: unquoted, unlike a string
    }
}

class FileChecker {
public:
    FileChecker(const ContentCatalogue& catalogue, const NameIndex& index,
                std::vector<Finding>& findings)
        : catalogue_(catalogue), index_(index), findings_(findings) {}

    void equipment(const yaml::Document& document) {
        const RecordKind& kind = equipmentKind();
        const RecordLoad load = fillFromDocument(kind, document, catalogue_);
        if (load.stop)
            add(joined({"编辑器读取时会停下：", messages::loadStopReason(kind, *load.stop)}));
        const Value& root = document.root();
        if (root.kind() != ValueKind::Mapping)
            return;
        reference(root.find("need-class"), "need-class", TextForm::Choice, ListId::Classes);
        reference(root.find("template"), "template", TextForm::Field, ListId::Templates);
        reference(root.find("template-not-appraisal"), "template-not-appraisal", TextForm::Field,
                  ListId::Templates);
        if (const Value* entry = root.find("entry"); entry && entry->kind() == ValueKind::Mapping) {
            // The fixed entry must be a string to be found at all; where the
            // load stopped on it, it has said why.
            const bool loadStoppedThere = load.stop && load.stop->field == *kind.indexOf("cbb8");
            if (const Value* basic = entry->find("basic");
                basic && basic->isString() && !loadStoppedThere)
                reference(basic, "entry.basic", TextForm::Field, ListId::BasicEntries);
            reference(entry->find("random"), "entry.random", TextForm::Choice,
                      ListId::RandomEntries);
        }
        resets(root, kind);
    }

    void gem(const yaml::Document& document) {
        const Value& root = document.root();
        if (root.kind() != ValueKind::Mapping)
            return;
        if (const Value* value = root.find("template"); value && value->isString())
            reference(value, "template", TextForm::Field, ListId::Templates);
        if (const Value* value = root.find("entry"); value && value->isString())
            reference(value, "entry", TextForm::Field, ListId::BasicEntries);
    }

private:
    void add(std::string message) { findings_.push_back({0, 0, std::move(message)}); }

    void reference(const Value* value, std::string_view key, TextForm form, ListId list) {
        if (value == nullptr)
            return;
        const auto name = textForm(*value, form);
        if (!name || index_.contains(list, name.value()))
            return;
        add(joined({"键 “", key, "” 的值 “", name.value(), "” 没有对应的", contentFolder(list).noun,
                    "文件"}));
    }

    // What a save in the equipment editor would not write back as it is.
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
            add(joined({"保存时键 “", fixed.key, "” 的值 ", valueInWords(*value), " 将改为 ",
                        valueInWords(written)}));
        }
        for (std::size_t entry = 0; entry < root.entryCount(); ++entry) {
            const Value& key = root.key(entry);
            const auto inRecord = std::find(kind.keys.begin(), kind.keys.end(), key.text());
            if (key.isString() && inRecord != kind.keys.end())
                continue;
            const auto renamed =
                std::find_if(kind.fields.begin(), kind.fields.end(), [&](const FieldSpec& field) {
                    return key.isString() && field.preferredKey == key.text();
                });
            if (renamed != kind.fields.end())
                add(joined({"保存时键 “", key.text(), "” 将改写为 “", renamed->key, "”"}));
            else
                add(joined({"保存时将删除键 “", key.text(), "”"}));
        }
    }

    const ContentCatalogue& catalogue_;
    const NameIndex& index_;
    std::vector<Finding>& findings_;
};

std::vector<Finding> checkText(ListId list, std::string_view bytes,
                               const ContentCatalogue& catalogue, const NameIndex& index) {
    std::vector<Finding> findings;
    const auto document = yaml::readDocument(bytes, yaml::kContentLimits);
    if (!document) {
        const yaml::ReadError& error = document.error();
        findings.push_back({error.line, error.column, messages::problemOf(error, "YAML 文件")});
        return findings;
    }
    for (const yaml::DuplicateKey& duplicate : document->duplicateKeys())
        findings.push_back({duplicate.line, duplicate.column,
                            messages::duplicateKeyProblem(duplicate) + "，只有最后一个值有效"});
    const ValueKind root = document->root().kind();
    FileChecker checker(catalogue, index, findings);
    if (list == ListId::Equipment) {
        checker.equipment(document.value());
        return findings;
    }
    // The other editors read an empty file as one without keys.
    if (root != ValueKind::Mapping && root != ValueKind::Null)
        findings.push_back({0, 0, "文件的内容不是“键: 值”的映射"});
    else if (list == ListId::Gems)
        checker.gem(document.value());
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
        for (std::size_t row = firstFileRow(catalogue, folder.list); row < names.size(); ++row)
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
    if (!bytes) {
        yaml::ReadError error{yaml::ReadError::Kind::CannotOpen, bytes.error().reason};
        if (bytes.error().code == std::errc::file_too_large)
            error = {yaml::ReadError::Kind::TooLarge, {}};
        return {{0, 0, messages::problemOf(error, "YAML 文件")}};
    }
    return checkText(job.list, bytes.value(), catalogue, index);
}

// Names that Windows would refuse, or take for another file's, by row.
std::vector<std::vector<Finding>> nameFindings(const ContentCatalogue& catalogue, ListId list) {
    const NameList& names = catalogue.names(list);
    std::vector<std::vector<Finding>> found(names.size());
    std::unordered_map<std::string, std::size_t> seen; // folded name, first row
    seen.reserve(names.size());
    for (std::size_t row = firstFileRow(catalogue, list); row < names.size(); ++row) {
        const std::string& name = names[row];
        if (windowsRefuses(name))
            found[row].push_back({0, 0, "文件名在 Windows 上不能使用"});
        const auto [first, inserted] = seen.try_emplace(windowsCaseFolded(name), row);
        if (!inserted)
            found[row].push_back({0, 0,
                                  "与 " + inQuotes(names[first->second] + ".yml") +
                                      " 只有大小写不同，在 Windows 上是同一个文件"});
    }
    return found;
}

} // namespace

std::filesystem::path pathOf(const ContentCatalogue& catalogue, const FindingsAt& place) {
    if (!place.row)
        return catalogue.folder(place.list);
    return catalogue.fileOf(place.list, catalogue.names(place.list)[*place.row]);
}

std::size_t filesToCheck(const ContentCatalogue& catalogue) {
    std::size_t files = 0;
    for (const ContentFolder& folder : contentFolders())
        files += catalogue.names(folder.list).size() - firstFileRow(catalogue, folder.list);
    return files;
}

ModuleCheck checkModule(const ContentCatalogue& catalogue, const CheckOptions& options) {
    const std::vector<Job> jobs = jobsOf(catalogue);
    const NameIndex names(catalogue);
    std::vector<std::vector<Finding>> results(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        Folders folders(catalogue);
        for (std::size_t index; (index = next.fetch_add(1)) < jobs.size();) {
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
            pool.emplace_back(work);
        work();
    }

    ModuleCheck check;
    check.filesChecked = jobs.size();
    const auto report = [&](ListId list, std::optional<std::size_t> row,
                            std::vector<Finding> findings) {
        if (findings.empty())
            return;
        check.findingCount += findings.size();
        check.places.push_back({list, row, std::move(findings)});
    };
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
                    folderFindings.push_back({0, 0, "文件夹无法读取（" + problem.reason + "）"});
            } else {
                folderFindings.push_back({0, 0,
                                          "有 " + std::to_string(problem.skipped) +
                                              " 个文件名不是有效的 UTF-8 文字，未检查"});
            }
        }
        check.contentFound = check.contentFound || !missing;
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
