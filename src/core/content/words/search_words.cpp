#include "search_words.h"

#include "common_words.h"

namespace kestrune::messages {

namespace help {

std::string findKind(const std::vector<std::string_view>& kinds) {
    return "只查找一种文件：" + listed(kinds) + "。";
}

} // namespace help

std::string emptySearchText() {
    return "要查找的文字是空的";
}

std::string unknownSearchKind(std::string_view name, const std::vector<std::string_view>& kinds) {
    return "没有名为 " + inQuotes(name) + " 的文件种类（可用：" + listed(kinds) + "）";
}

std::string findSummary(std::string_view text, std::size_t hits, std::size_t filesWithHits,
                        std::size_t filesRead) {
    const std::string read = "已搜索 " + std::to_string(filesRead) + " 个文件";
    if (hits == 0)
        return read + "，没有找到 " + inQuotes(text);
    return read + "，在 " + std::to_string(filesWithHits) + " 个文件中找到 " +
           std::to_string(hits) + " 处";
}

std::string filesNotSearched(std::size_t files) {
    return std::to_string(files) + " 个文件无法读取或不是有效的 YAML，未搜索";
}

} // namespace kestrune::messages
