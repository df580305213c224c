#pragma once

#include "content_catalogue.h"
#include "expected.h"
#include "module_links.h"
#include "platform_file.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Reading every file the catalogue lists, as the module check and the
// search do it on their threads.
namespace kestrune {

// A file of a list: the row of its name.
struct ListedFile {
    ListId list;
    std::size_t row;
};

// The files of every list (or of `only`), in catalogue order.
std::vector<ListedFile> listedFiles(const ContentCatalogue& catalogue,
                                    std::optional<ListId> only = std::nullopt);

// For each list, the link that leads its folder out of the module, if one
// does: such a folder's files are not read.
std::array<std::optional<LinkOutside>, kListCount>
foldersOutside(const ContentCatalogue& catalogue);

// How many threads read `files` files: `asked`, or one per core (0), and
// no more than there are files.
std::size_t readingThreads(unsigned asked, std::size_t files);

// Why a listed file was not read.
struct NotRead {
    std::optional<LinkOutside> link;          // it is a link that leads out of the module
    std::optional<platform::FileError> error; // or it could not be read
};

// One thread's reader, which keeps each list's folder open from file to file.
class ListedFileReader {
public:
    explicit ListedFileReader(const ContentCatalogue& catalogue) : catalogue_(catalogue) {}

    // The file's bytes, at most `maxBytes` of them. A file that is a link is
    // read through it only while it stays in the module.
    Expected<std::string, NotRead> read(const ListedFile& file, std::size_t maxBytes);

private:
    const ContentCatalogue& catalogue_;
    std::array<std::unique_ptr<platform::FolderReader>, kListCount> folders_;
};

} // namespace kestrune
