#pragma once

#include "platform_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // The kinds of value the parser names where an option gives none of its own.
    {"TEXT", "文本"},
    {"INT", "整数"},
    {"UINT", "数目"},
    {"FLOAT", "数值"},
    {"BOOLEAN", "是或否"},
    {"ENUM", "选项值"},
    {"CHAR", "字符"},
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
inline constexpr std::string_view kRoot =
    "模块的顶层文件夹（默认：此文件夹；其中没有 Modules 文件夹时，为其上一级）。";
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

// The help's notes on a command that must be given, and on how many of a
// group's options must be (min and max 0: no rule).
std::string requiredCommandNote();
std::string optionCountNote(std::size_t min, std::size_t max);

// A command line that does not parse: what is wrong, then where the usage is
// (that of `command`, when one was named).
std::string wrongCommandLine(std::string_view what, std::string_view command = {});

// What is wrong, for wrongCommandLine. Names and values are as typed.
std::string missingCommand(const std::vector<std::string>& commands);
std::string unknownCommand(std::string_view word, const std::vector<std::string>& commands);
std::string unknownOptions(const std::vector<std::string>& options);
std::string extraArguments(const std::vector<std::string>& arguments);
std::string missingArgument(std::string_view name, std::string_view description);
std::string missingOption(std::string_view name);
std::string missingValue(std::string_view option, std::string_view type); // type: "" for none
std::string wrongValueCount(std::string_view option);
std::string optionCountWrong(const std::vector<std::string>& options); // of a group
std::string notAChoice(std::string_view name, std::string_view value,
                       const std::vector<std::string>& choices);
std::string notAValue(std::string_view name, std::string_view value,
                      std::string_view type); // type: "" for none
std::string notTogether(std::string_view option, std::string_view other);
std::string onlyWith(std::string_view option, std::string_view other);
std::string wrongArgument(std::string_view name); // the parser says no more than that
std::string unclearCommandLine();                 // nor that

} // namespace kestrune::messages::help

namespace kestrune::messages {

// A command that needs a module, run where there is none: in the working
// folder `folder` and its parent, or in the ROOT `folder` given.
std::string noModuleAround(std::string_view folder);
std::string noModuleIn(std::string_view folder);

// The check's lines around its findings: the files read, the findings, and
// the files and folders these are about.
std::string noContentFolder();
std::string checkSummary(std::size_t files, std::size_t findings, std::size_t filesConcerned,
                         std::size_t foldersConcerned);
std::string checkProgress(std::size_t done, std::size_t total);
std::string unknownRule(std::string_view name); // with the names there are

// A file argument whose wildcards (`*`, `?`) match no file.
std::string noFileMatches(std::string_view pattern);

// kestrune format's lines about a file it did not write.
std::string formatSkipped(std::string_view reason);
std::string formatWriteFailed(const platform::FileError& error);

} // namespace kestrune::messages
