#include "module_check.h"

#include "file_rules.h"
#include "folder_rules.h"
#include "listed_files.h"
#include "module_change.h"
#include "name_index.h"
#include "platform_file.h"
#include "yaml_reader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <thread>

namespace kestrune {

namespace {

std::vector<Finding> readAndCheck(const ContentCatalogue& catalogue, const NameIndex& index,
                                  ListedFileReader& reader, const ListedFile& file) {
    auto bytes = reader.read(file, yaml::ReadLimits{}.maxBytes);
    if (!bytes && bytes.error().link)
        return {linkOutsideFile(*bytes.error().link)};
    if (!bytes) {
        const std::string& name = catalogue.names(file.list)[file.row];
        return {unreadableFile(
            yaml::fileReadError(*bytes.error().error, catalogue.fileOf(file.list, name)))};
    }
    return checkFileText(file.list, bytes.value(), catalogue, index);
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
    const std::vector<ListedFile> jobs = listedFiles(catalogue);
    const NameIndex names(catalogue);
    // A folder that leads out of the module is named, and its files not read.
    const auto folderLinks = foldersOutside(catalogue);
    std::vector<std::vector<Finding>> results(jobs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        ListedFileReader reader(catalogue);
        for (std::size_t index; (index = next.fetch_add(1)) < jobs.size();) {
            if (!folderLinks[static_cast<std::size_t>(jobs[index].list)])
                results[index] = readAndCheck(catalogue, names, reader, jobs[index]);
            if (options.done != nullptr)
                options.done->fetch_add(1, std::memory_order_relaxed);
        }
    };
    const std::size_t threads = readingThreads(options.threads, jobs.size());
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
        report(ListId::Equipment, std::nullopt, {unfinishedChange(journal)});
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
                    folderFindings.push_back(folderUnreadable(problem.reason));
            } else {
                folderFindings.push_back(namesNotUtf8(problem.skipped));
            }
        }
        check.contentFound = check.contentFound || !missing;
        if (const auto& link = folderLinks[static_cast<std::size_t>(list)])
            folderFindings.push_back(folderLinkOutside(*link));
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
