#include "check_floor.h"

#include "content_folders.h"
#include "libyaml_floors.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrune::bench {

std::size_t readAndParseBare(const std::filesystem::path& contentRoot) {
    std::size_t files = 0;
    std::string bytes;
    for (const ContentFolder& folder : contentFolders()) {
        const std::filesystem::path path = folderPath(contentRoot, folder.list);
        DIR* stream = ::opendir(path.c_str());
        if (stream == nullptr)
            continue;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(stream)) {
            const std::string_view name(entry->d_name);
            if (name.size() > 4 && name.ends_with(".yml"))
                names.emplace_back(name);
        }
        ::closedir(stream);
        for (const std::string& name : names) {
            const int fd = ::open((path / name).c_str(), O_RDONLY);
            struct stat status {};
            ::fstat(fd, &status);
            bytes.resize(static_cast<std::size_t>(status.st_size));
            if (::read(fd, bytes.data(), bytes.size()) < 0)
                std::fprintf(stderr, "bare read failed\n");
            ::close(fd);
            parseEvents(bytes);
            ++files;
        }
    }
    return files;
}

} // namespace kestrune::bench
