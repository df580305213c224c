#include "listed_files.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

std::vector<ListedFile> listedFiles(const ContentCatalogue& catalogue, std::optional<ListId> only) {
    std::vector<ListedFile> files;
    std::size_t count = 0;
    for (const ContentFolder& folder : contentFolders())
        if (!only || folder.list == *only)
            count += catalogue.names(folder.list).size() - catalogue.firstFileRow(folder.list);
    files.reserve(count);
    for (const ContentFolder& folder : contentFolders()) {
        if (only && folder.list != *only)
            continue;
        const NameList& names = catalogue.names(folder.list);
        for (std::size_t row = catalogue.firstFileRow(folder.list); row < names.size(); ++row)
            files.push_back({folder.list, row});
    }
    return files;
}

std::array<std::optional<LinkOutside>, kListCount>
foldersOutside(const ContentCatalogue& catalogue) {
    std::array<std::optional<LinkOutside>, kListCount> links;
    for (const ContentFolder& folder : contentFolders())
        links[static_cast<std::size_t>(folder.list)] =
            linkOutside(catalogue.contentRoot, catalogue.folder(folder.list));
    return links;
}

std::size_t readingThreads(unsigned asked, std::size_t files) {
    const unsigned threads = asked != 0 ? asked : platform::usableCores();
    return std::min<std::size_t>(threads, std::max<std::size_t>(1, files));
}

Expected<std::string, NotRead> ListedFileReader::read(const ListedFile& file,
                                                      std::size_t maxBytes) {
    auto& folder = folders_[static_cast<std::size_t>(file.list)];
    if (!folder)
        folder = std::make_unique<platform::FolderReader>(catalogue_.folder(file.list));
    const std::string& name = catalogue_.names(file.list)[file.row];
    auto bytes = folder->read(name + ".yml", maxBytes);
    if (!bytes && bytes.error().code == std::errc::too_many_symbolic_link_levels) {
        const std::filesystem::path path = catalogue_.fileOf(file.list, name);
        if (auto link = linkOutside(catalogue_.contentRoot, path))
            return Failure{NotRead{std::move(link), std::nullopt}};
        bytes = platform::readFile(path, maxBytes);
    }
    if (!bytes)
        return Failure{NotRead{std::nullopt, bytes.error()}};
    return std::move(bytes).value();
}

} // namespace kestrune
