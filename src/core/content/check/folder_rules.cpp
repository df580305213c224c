#include "folder_rules.h"

#include "common_words.h"
#include "file_name_rules.h"
#include "path_text.h"
#include "platform_file.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>

// The rules that look at a folder, its files' names, or the module itself.
// Each rule's check and its words stand together.
namespace kestrune {

namespace messages {
namespace {

std::string windowsRefusesName() {
    return "文件名在 Windows 上不能使用";
}

std::string caseCollision(std::string_view other) {
    return joined({"与 “", other, ".yml” 只有大小写不同，在 Windows 上是同一个文件"});
}

std::string folderUnreadable(std::string_view reason) {
    return joined({"文件夹无法读取（", reason, "）"});
}

std::string namesNotUtf8(std::size_t count) {
    return "有 " + std::to_string(count) + " 个文件名不是有效的 UTF-8 文字，未检查";
}

std::string leftoverTemporary(std::string_view file) {
    return "有写入中断时留下的临时文件 " + inQuotes(file);
}

std::string folderLinkOutsideNotRead(const LinkOutside& link) {
    return linkOutsideReason(link) + "，未读取其中的文件";
}

std::string unfinishedChange(const std::filesystem::path& journal) {
    return "有未完成的改动（" + displayPath(journal) + "）：运行编辑器或 kestrune 完成或撤销它";
}

} // namespace
} // namespace messages

// Names that Windows would refuse, or take for another file's, by row.
std::vector<std::vector<Finding>> nameFindings(const ContentCatalogue& catalogue, ListId list) {
    const NameList& names = catalogue.names(list);
    std::vector<std::vector<Finding>> found(names.size());
    // The names by the hash of their folded form, then by row: only names of
    // equal hashes are folded and compared, and the earliest row that folds
    // alike is the one a later row is taken for.
    struct Folded {
        std::uint64_t hash;
        std::size_t row;
        auto operator<=>(const Folded&) const = default;
    };
    std::vector<Folded> folded;
    folded.reserve(names.size());
    for (std::size_t row = catalogue.firstFileRow(list); row < names.size(); ++row) {
        if (windowsRefuses(names[row]))
            found[row].push_back({0, 0, CheckRule::WindowsName, messages::windowsRefusesName()});
        folded.push_back({windowsCaseFoldedHash(names[row]), row});
    }
    std::sort(folded.begin(), folded.end());
    for (std::size_t run = 0; run < folded.size();) {
        std::size_t end = run + 1;
        while (end < folded.size() && folded[end].hash == folded[run].hash)
            ++end;
        if (end - run > 1) {
            std::vector<std::string> texts;
            for (std::size_t i = run; i < end; ++i)
                texts.push_back(windowsCaseFolded(names[folded[i].row]));
            for (std::size_t i = 1; i < texts.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (texts[j] == texts[i]) {
                        found[folded[run + i].row].push_back(
                            {0, 0, CheckRule::CaseCollision,
                             messages::caseCollision(names[folded[run + j].row])});
                        break;
                    }
        }
        run = end;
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

Finding folderUnreadable(std::string_view reason) {
    return {0, 0, CheckRule::Unreadable, messages::folderUnreadable(reason)};
}

Finding namesNotUtf8(std::size_t skipped) {
    return {0, 0, CheckRule::NameEncoding, messages::namesNotUtf8(skipped)};
}

Finding folderLinkOutside(const LinkOutside& link) {
    return {0, 0, CheckRule::LinkOutside, messages::folderLinkOutsideNotRead(link)};
}

Finding unfinishedChange(const std::filesystem::path& journal) {
    return {0, 0, CheckRule::UnfinishedChange, messages::unfinishedChange(journal)};
}

} // namespace kestrune
