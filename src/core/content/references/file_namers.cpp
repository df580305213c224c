#include "file_namers.h"

#include "content_catalogue.h"
#include "parallel_steps.h"
#include "platform_file.h"
#include "record_references.h"
#include "yaml_reader.h"

#include <optional>

namespace kestrune {

FileNamers namersOf(const std::filesystem::path& root, ListId list, std::string_view name) {
    const ContentCatalogue catalogue = buildCatalogueAt(root);
    struct Job {
        const RecordKind* kind;
        std::string_view name;
    };
    std::vector<Job> jobs;
    for (const RecordKind* kind : kindsNaming(list)) {
        const NameList& files = catalogue.names(kind->list);
        for (std::size_t row = catalogue.firstFileRow(kind->list); row < files.size(); ++row)
            jobs.push_back({kind, files[row]});
    }
    // Each job's finding: nothing, the file's keys that name it, or unread.
    std::vector<std::optional<FileNamer>> found(jobs.size());
    std::vector<char> unread(jobs.size(), 0);
    runSteps(jobs.size(), platform::usableCores(), [&](std::size_t i) {
        const Job& job = jobs[i];
        const auto bytes = platform::readFile(catalogue.fileOf(job.kind->list, job.name),
                                              yaml::kContentLimits.maxBytes);
        if (!bytes) {
            unread[i] = platform::meaningOf(bytes.error().code) != platform::ErrorMeaning::NotFound;
            return true;
        }
        FileNamer namer{job.kind->list, std::string(job.name), {}};
        for (const NamedFile& named : namedFilesIn(*job.kind, bytes.value(), yaml::kContentLimits))
            if (named.list == list && named.name == name &&
                (namer.keys.empty() || namer.keys.back() != named.key))
                namer.keys.emplace_back(named.key);
        if (!namer.keys.empty())
            found[i] = std::move(namer);
        else if (bytes->find(name) != std::string::npos &&
                 !yaml::readDocument(bytes.value(), yaml::kContentLimits))
            unread[i] = 1; // it holds the name, but does not read as YAML
        return true;
    });
    FileNamers namers;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (found[i])
            namers.files.push_back(std::move(*found[i]));
        namers.unread += unread[i] != 0;
    }
    return namers;
}

} // namespace kestrune
