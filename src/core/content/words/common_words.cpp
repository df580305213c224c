#include "common_words.h"

#include "path_text.h"
#include "reader_messages.h"
#include "system_errors.h"
#include "utf8.h"

namespace kestrune::messages {

namespace {

std::string noChoices(const FieldSpec& field) {
    if (field.choices.from != Choices::From::Names)
        return "有一个下拉框没有可选项";
    const std::string noun(contentFolder(field.choices.list).noun);
    return inQuotes(field.label) + "没有可选的" + noun + "（" + noun + "文件夹中没有文件）";
}

// The offending value: its text, or its kind where it has no text.
std::string valueInWords(const LoadStop& stop) {
    if (stop.valueKind)
        return kindInWords(*stop.valueKind);
    return inQuotes(stop.detail);
}

} // namespace

std::string inQuotes(std::string_view text) {
    return "“" + std::string(text) + "”";
}

std::string lineColumn(std::size_t line, std::size_t column) {
    if (line == 0)
        return {};
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列：";
}

std::string kindInWords(yaml::ValueKind kind) {
    using yaml::ValueKind;
    switch (kind) {
    case ValueKind::Sequence:
        return "序列";
    case ValueKind::Mapping:
        return "映射";
    case ValueKind::Boolean:
        return "布尔值";
    case ValueKind::Integer:
    case ValueKind::Float:
        return "数字";
    case ValueKind::Null:
        return "空值";
    case ValueKind::Timestamp:
        return "时间";
    case ValueKind::String:
        break;
    }
    return "文字";
}

// A read error names the kind of a key by its name.
std::string kindInWords(std::string_view name) {
    using yaml::ValueKind;
    for (const ValueKind kind : {ValueKind::Sequence, ValueKind::Mapping})
        if (name == yaml::kindName(kind))
            return kindInWords(kind);
    return "文字";
}

// What a file of the kind is, for messages: "装备文件", "宝石文件".
std::string fileKindOf(const RecordKind& kind) {
    return std::string(contentFolder(kind.list).noun) + "文件";
}

std::string loadStopReason(const RecordKind& kind, const LoadStop& stop) {
    using Reason = LoadStop::Reason;
    const std::string key = "键 " + inQuotes(stop.key);
    switch (stop.reason) {
    case Reason::ReadFailed:
        return describe(*stop.readError, fileKindOf(kind));
    case Reason::RootNotMapping:
        return std::string(kNotAMapping);
    case Reason::MissingKey:
        return "缺少" + key;
    case Reason::NotMapping:
        return key + " 的值是" + kindInWords(*stop.valueKind) + "，应为映射";
    case Reason::NullValue:
        return key + " 的值为空";
    case Reason::NotText:
        return key + " 的值是" + kindInWords(*stop.valueKind) + "，应为单个值";
    case Reason::BadFlag:
        return key + " 的值 " + inQuotes(stop.detail) + " 不是 true 或 false";
    case Reason::UnlistedName: {
        const FieldSpec& field = kind.fields[stop.field];
        return key + " 的值 " + valueInWords(stop) + " 不在" +
               std::string(contentFolder(field.choices.list).noun) + "的列表中";
    }
    case Reason::BadIntroduce:
        return key + " 的值是" + kindInWords(*stop.valueKind) + "，应为描述行的列表";
    case Reason::IntroduceItem:
        return key + " 的第 " + std::to_string(stop.index) + " 行不是文字";
    case Reason::EmptyChoiceList:
        return noChoices(kind.fields[stop.field]);
    }
    return {};
}

std::string describe(const yaml::ReadError& error, std::string_view fileKind) {
    return lineColumn(error.line, error.column) + problemOf(error, fileKind);
}

std::string problemOf(const yaml::ReadError& error, std::string_view fileKind) {
    using Kind = yaml::ReadError::Kind;
    switch (error.kind) {
    case Kind::CannotOpen:
        return "无法打开文件：" + systemError(error.code, error.detail);
    case Kind::TooLarge:
        return "文件过大" +
               (error.detail.empty() ? std::string() : "（" + error.detail + " 字节）") +
               "，无法作为" + std::string(fileKind) + "读取";
    case Kind::NotUtf8:
        return "不是有效的 UTF-8 文字";
    case Kind::Syntax:
        return syntaxError(error.detail);
    case Kind::SeveralDocuments:
        return "文件含有第二个 YAML 文档，只能有一个";
    case Kind::TooDeep:
        return "嵌套超过 " + error.detail + " 层";
    case Kind::TooManyNodes:
        return "内容超过 " + error.detail + " 项";
    case Kind::UndefinedAlias:
        return "别名 *" + error.detail + " 没有对应的锚点";
    case Kind::RecursiveAlias:
        return "别名 *" + error.detail + " 指向包含它自己的内容";
    case Kind::BadScalar:
        return "无法读取的值 " + error.detail;
    case Kind::UnsupportedTag:
        return "不支持的标签 " + error.detail;
    case Kind::UnsupportedKey:
        return "键不能是" + kindInWords(error.detail);
    case Kind::BadMerge:
        return "合并键 << 的值应为映射或映射的列表";
    case Kind::ExpandsTooFar:
        return (error.detail.empty() ? std::string("写出后内容过大")
                                     : "别名 *" + error.detail + " 展开后内容过大") +
               "，无法作为" + std::string(fileKind) + "读取";
    }
    return {};
}

std::string writeProblem(const yaml::WriteError& error) {
    const std::string where =
        error.path.empty() ? std::string() : "键 " + inQuotes(error.path) + " ";
    switch (error.kind) {
    case yaml::WriteError::Kind::NotUtf8:
        return where + "含有不是有效 UTF-8 的文字";
    case yaml::WriteError::Kind::TooLarge:
        return "写出所有别名后内容过多";
    }
    return {};
}

std::string duplicateKeyProblem(const yaml::DuplicateKey& duplicate) {
    return "键 " + inQuotes(duplicate.key) + " 已在第 " + std::to_string(duplicate.firstLine) +
           " 行出现过";
}

std::string writeFailureReason(const platform::FileError& error) {
    switch (error.refusal) {
    case platform::FileError::Refusal::ReadOnly:
        return "文件是只读的";
    case platform::FileError::Refusal::SeveralLinks:
        return "文件有多个硬链接，替换它会使这些链接分开";
    case platform::FileError::Refusal::None:
        break;
    }
    return systemError(error);
}

std::string linkOutsideReason(const LinkOutside& link) {
    if (link.loop)
        return inQuotes(displayPath(link.link)) + " 是绕回自身的链接（链接成环）";
    return inQuotes(displayPath(link.link)) + " 是指向模块之外的链接：" + displayPath(link.target);
}

std::string inPlaceReason(const yaml::InPlaceProblem& problem) {
    using Kind = yaml::InPlaceProblem::Kind;
    const std::string key = inQuotes(problem.path);
    std::string reason;
    switch (problem.kind) {
    case Kind::NotFound:
        reason = "无法准确找到键 " + key + " 的值";
        break;
    case Kind::ThroughAlias:
        reason = "键 " + key + " 的值是别名（*…），只改这一处会改到别处";
        break;
    case Kind::Aliased:
        reason = "键 " + key + " 的值被别处的别名（*…）引用，改动会一起改到那里";
        break;
    case Kind::Merged:
        reason = "键 " + key + " 来自合并键（<<）";
        break;
    case Kind::KeyNotPlain:
        reason = "键 " + key + " 所在的映射有别名或复杂的键，无法定位";
        break;
    case Kind::DuplicateKey:
        reason = "键 " + key + " 出现了不止一次";
        break;
    case Kind::FlowLayout:
    case Kind::SharedLine:
    case Kind::EmptiesMapping:
    case Kind::Overlapping:
        reason = "键 " + key + " 的写法无法只改动它自己";
        break;
    case Kind::Unwritable:
        reason = "键 " + key + " 的新值无法写入";
        break;
    case Kind::ReadsDifferently:
        reason = "只改动这些值后，文件读出的内容会与预期不同";
        break;
    }
    if (problem.line != 0)
        reason += "（第 " + std::to_string(problem.line) + " 行）";
    return reason;
}

// The pieces as one text, built once: findings can come by the hundred
// thousand.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

std::string nameRule(const FileNameProblem& problem) {
    using Rule = FileNameProblem::Rule;
    switch (problem.rule) {
    case Rule::TooShort:
        return "名称至少需要 2 个字符";
    case Rule::SurroundingSpace:
        return "名称不能以空白开头或结尾";
    case Rule::Separator:
        return "名称不能含有路径分隔符 " + inQuotes(problem.part);
    case Rule::ControlCharacter: {
        std::size_t offset = 0;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X",
                      static_cast<unsigned>(utf8::decodeAt(problem.part, offset)));
        return std::string("名称含有控制字符 ") + code;
    }
    case Rule::ReservedCharacter:
        return "名称含有 Windows 不允许的字符 " + inQuotes(problem.part);
    case Rule::ReservedName:
        return inQuotes(problem.part) + " 是 Windows 的设备名";
    case Rule::TooLong:
        return "名称太长（最多 " + std::to_string(problem.limit) + " 个字符）";
    }
    return {};
}

} // namespace kestrune::messages
