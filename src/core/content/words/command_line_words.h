#pragma once

#include "platform_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// The texts of `kestrune --help` and of its commands' help, what a wrong
// command line is told, and the lines the commands print around their results.
namespace kestrune::messages::help {

inline constexpr std::string_view kProgram = "kestrune：整理并检查游戏模块的 YAML 文件。";
// The help's own headings, by the names the argument parser gives them.
inline constexpr std::pair<std::string_view, std::string_view> kHeadings[] = {
    {"Usage", "用法"},
    {"OPTIONS", "选项"},
    {"SUBCOMMAND", "子命令"},
    {"SUBCOMMANDS", "子命令"},
    {"Positionals", "参数"},
    {"REQUIRED", "必需"},
    {"Excludes", "不能与之同用"},
    {"Needs", "需要"},
    {"Env", "环境变量"},
};
inline constexpr std::string_view kOptions = "选项";
inline constexpr std::string_view kCommands = "子命令";
inline constexpr std::string_view kHelpFlag = "显示此帮助并退出";
inline constexpr std::string_view kVersionFlag = "显示版本并退出";

inline constexpr std::string_view kFormat = "把每个文件写成模块的 YAML 格式，保留每个键和值。";
inline constexpr std::string_view kFormatCheck =
    "不做任何更改；列出会被更改的文件，有任何文件会被更改时以 1 退出。";
inline constexpr std::string_view kFormatWrite = "一步替换每个会被更改的文件。";
inline constexpr std::string_view kFormatFiles = "要整理的文件。";

inline constexpr std::string_view kCheck =
    "像编辑器一样读取模块的每个文件，报告它会在哪里停下、找不到什么、保存时会更改什么。";
inline constexpr std::string_view kRoot = "模块的顶层文件夹（默认：此文件夹的上一级）。";
inline constexpr std::string_view kCheckQuiet = "只输出最后的汇总行。";
inline constexpr std::string_view kCheckDisable =
    "不输出某条规则的发现（规则名在每行末尾的方括号中）；可以给出多次。";
inline constexpr std::string_view kCheckFormat =
    "text（默认）、github（GitHub Actions 的注释）或 json（每个发现一行 JSON 对象）。";
inline constexpr std::string_view kCheckThreads = "读取用的线程数（默认：所有核心）。";

inline constexpr std::string_view kRename =
    "重命名模块中的一个文件，并改写每个引用它的文件，保留它们的其他键和注释。";
inline constexpr std::string_view kRenameOld = "文件的名称，不带 .yml。";
inline constexpr std::string_view kRenameNew = "新的名称。";
inline constexpr std::string_view kRenameDryRun = "只列出会有的更改，不做任何更改。";

// What each argument is, in the usage line.
inline constexpr std::string_view kFileType = "文件";
inline constexpr std::string_view kFolderType = "文件夹";
inline constexpr std::string_view kRuleType = "规则";
inline constexpr std::string_view kFormatType = "格式";
inline constexpr std::string_view kCountType = "数目";
inline constexpr std::string_view kKindType = "种类";
inline constexpr std::string_view kNameType = "名称";

// A command line that does not parse: the parser's own words in brackets.
inline std::string wrongCommandLine(std::string_view parserText) {
    return "命令行有误（" + std::string(parserText) + "）\n运行 “kestrune --help” 查看用法。\n";
}

} // namespace kestrune::messages::help

namespace kestrune::messages {

// The check's lines around its findings.
std::string noContentFolder();
std::string checkSummary(std::size_t files, std::size_t findings, std::size_t places);
std::string checkProgress(std::size_t done, std::size_t total);
std::string unknownRule(std::string_view name); // with the names there are

// A file argument whose wildcards (`*`, `?`) match no file.
std::string noFileMatches(std::string_view pattern);

// kestrune format's lines about a file it did not write.
std::string formatSkipped(std::string_view reason);
std::string formatWriteFailed(const platform::FileError& error);

} // namespace kestrune::messages
