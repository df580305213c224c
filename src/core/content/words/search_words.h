#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The texts of `kestrune find`: its help and the lines around its hits.
namespace kestrune::messages::help {

inline constexpr std::string_view kFind =
    "在模块每个文件的值和键中查找一段文字（英文字母不分大小写，其他字符按原样），"
    "按 check 的顺序每处输出一行：路径:行:列: 键: 值。";
inline constexpr std::string_view kFindText = "要查找的文字。";
inline constexpr std::string_view kFindKey =
    "只在这个键下查找：顶层的键（如 need-level），或键的路径（如 entry.basic；"
    "列表的项从 1 数起，如 introduce[2]）。";
inline constexpr std::string_view kFindFormat =
    "text（默认，每处一行）或 json（一个 JSON 数组，每处一个对象）。";
inline constexpr std::string_view kFindIgnoreCodes =
    "忽略游戏的 § 格式代码（§ 后跟一个代码字符），如 “红宝石” 也能找到 “§c红§l宝石”。";
inline constexpr std::string_view kTextType = "文字";
inline constexpr std::string_view kKeyType = "键";

// --kind, with the names it takes.
std::string findKind(const std::vector<std::string_view>& kinds);

} // namespace kestrune::messages::help

namespace kestrune::messages {

std::string emptySearchText();
// A --kind that names no kind, with the names there are.
std::string unknownSearchKind(std::string_view name, const std::vector<std::string_view>& kinds);

// The line after the hits: how many, in how many files, of how many read.
std::string findSummary(std::string_view text, std::size_t hits, std::size_t filesWithHits,
                        std::size_t filesRead);
// Files that could hold the text but were not searched (not read, or not YAML).
std::string filesNotSearched(std::size_t files);

} // namespace kestrune::messages
