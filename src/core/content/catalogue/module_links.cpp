#include "module_links.h"

#include "platform_file.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

fs::path absoluteNormal(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

bool isWithin(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

} // namespace

std::optional<LinkOutside> linkOutside(const fs::path& root, const fs::path& path) {
    if (root.empty())
        return std::nullopt;
    const fs::path top = absoluteNormal(root);
    const fs::path below = absoluteNormal(path).lexically_relative(top);
    if (below.empty() || *below.begin() == "..")
        return std::nullopt;
    const auto resolvedTop = platform::resolvedPath(top);
    const fs::path& inside = resolvedTop ? resolvedTop.value() : top;
    fs::path step = top;
    for (const fs::path& piece : below) {
        step /= piece;
        if (!platform::isLink(step))
            continue;
        const auto target = platform::resolvedPath(step);
        if (!target) {
            std::error_code error;
            fs::path written = fs::read_symlink(step, error);
            if (!written.is_absolute())
                written = step.parent_path() / written;
            const bool loop = platform::meaningOf(target.error().code) ==
                              platform::ErrorMeaning::TooManyLinkLevels;
            return LinkOutside{step, written.lexically_normal(), loop};
        }
        if (!isWithin(target.value(), inside))
            return LinkOutside{step, target.value()};
    }
    return std::nullopt;
}

fs::path moduleRootOf(const fs::path& file) {
    const fs::path absolute = absoluteNormal(file);
    for (fs::path folder = absolute.parent_path(); folder.has_relative_path();
         folder = folder.parent_path())
        if (folder.filename() == "Modules")
            return folder.parent_path();
    return absolute.parent_path();
}

} // namespace kestrune
