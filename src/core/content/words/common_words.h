#pragma once

#include "file_name_rules.h"
#include "load_stop.h"
#include "module_links.h"
#include "platform_file.h"
#include "record_kind.h"
#include "yaml_in_place.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The words the editor's notices and the command line's lines share. A
// notice's first line says what happened, the second why.
namespace kestrune::messages {

inline constexpr std::string_view kNoticeTitle = "提示";

// What any file is read as where no kind applies.
inline constexpr std::string_view kYamlFileKind = "YAML 文件";
inline constexpr std::string_view kNotAMapping = "文件的内容不是“键: 值”的映射";

// A name or value as the notices quote it: “text”.
std::string inQuotes(std::string_view text);
// Where in a file: "第 3 行第 5 列：", "" without a line.
std::string lineColumn(std::size_t line, std::size_t column);
// The pieces as one text, built at once.
std::string joined(std::initializer_list<std::string_view> pieces);
// The items with "、" between them: "a、b", or "“a”、“b”" `quoted`.
template <typename Items> std::string listed(const Items& items, bool quoted = false) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty())
            text += "、";
        text += quoted ? inQuotes(item) : std::string(item);
    }
    return text;
}

// A value's kind in words: "序列", "映射"; by its name, as read errors give it.
std::string kindInWords(yaml::ValueKind kind);
std::string kindInWords(std::string_view name);
// What a file of the kind is: "装备文件", "宝石文件".
std::string fileKindOf(const RecordKind& kind);

// Why a load in the table's order stopped.
std::string loadStopReason(const RecordKind& kind, const LoadStop& stop);

// A read error in words, with the line and column where known; `fileKind`
// names what the file was to be read as ("模板文件").
std::string describe(const yaml::ReadError& error, std::string_view fileKind);
// The same without the line and column.
std::string problemOf(const yaml::ReadError& error, std::string_view fileKind);

// Why the writer refused a value.
std::string writeProblem(const yaml::WriteError& error);

// A key given a second time, naming the line of the first: "键 “a” 已在第 1
// 行出现过".
std::string duplicateKeyProblem(const yaml::DuplicateKey& duplicate);

// Why a file was not written: the system's message, or the program's own
// reason where it declined the write.
std::string writeFailureReason(const platform::FileError& error);

// A link that leads out of the content tree, and where to.
std::string linkOutsideReason(const LinkOutside& link);

// The file-name rule a name breaks, in words: "名称至少需要 2 个字符".
std::string nameRule(const FileNameProblem& problem);

// Why a change cannot be made in the file as it stands.
std::string inPlaceReason(const yaml::InPlaceProblem& problem);

} // namespace kestrune::messages
