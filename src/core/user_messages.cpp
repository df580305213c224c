#include "user_messages.h"

#include "path_text.h"

namespace kestrune::messages {

namespace {

std::string inQuotes(std::string_view text) {
    return "“" + std::string(text) + "”";
}

std::string at(std::size_t line, std::size_t column) {
    if (line == 0)
        return {};
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(column) + " 列：";
}

std::string kindInWords(std::string_view kind) {
    if (kind == "sequence")
        return "序列";
    if (kind == "mapping")
        return "映射";
    if (kind == "boolean")
        return "布尔值";
    if (kind == "integer" || kind == "float")
        return "数字";
    if (kind == "null")
        return "空值";
    if (kind == "timestamp")
        return "时间";
    return "文字";
}

std::string boxName(FormWidget widget) {
    switch (widget) {
    case FormWidget::cbb7:
        return "“所需职业:”没有可选的职业（职业文件夹中没有文件）";
    case FormWidget::cbb9:
        return "“随机词条:”没有可选的随机词条（随机词条文件夹中没有文件）";
    default:
        return "有一个下拉框没有可选项";
    }
}

std::string stopReason(const LoadStop& stop) {
    using Reason = LoadStop::Reason;
    const std::string key = "键 " + inQuotes(stop.key);
    switch (stop.reason) {
    case Reason::ReadFailed:
        return describe(*stop.readError);
    case Reason::RootNotMapping:
        return "文件的内容不是“键: 值”的映射";
    case Reason::MissingKey:
        return "缺少" + key;
    case Reason::NotMapping:
        return key + " 的值是" + kindInWords(stop.detail) + "，应为映射";
    case Reason::NullValue:
        return key + " 的值为空";
    case Reason::NotText:
        return key + " 的值是" + kindInWords(stop.detail) + "，应为单个值";
    case Reason::BadFlag:
        return key + " 的值 " + inQuotes(stop.detail) + " 不是 true 或 false";
    case Reason::UnknownBasic:
        return key + " 的值 " + inQuotes(stop.detail) + " 不在固定词条的列表中";
    case Reason::BadIntroduce:
        return key + " 的值是" + kindInWords(stop.detail) + "，应为描述行的列表";
    case Reason::IntroduceItem:
        return key + " 的第 " + std::to_string(stop.index) + " 行不是文字";
    case Reason::EmptyChoiceList:
        return boxName(stop.widget);
    }
    return {};
}

} // namespace

std::string describe(const yaml::ReadError& error) {
    using Kind = yaml::ReadError::Kind;
    const std::string where = at(error.line, error.column);
    switch (error.kind) {
    case Kind::CannotOpen:
        return "无法打开文件（" + error.detail + "）";
    case Kind::TooLarge:
        return "文件过大" +
               (error.detail.empty() ? std::string() : "（" + error.detail + " 字节）") +
               "，无法作为装备文件读取";
    case Kind::NotUtf8:
        return where + "不是有效的 UTF-8 文字";
    case Kind::Syntax:
        return where + "YAML 格式错误（" + error.detail + "）";
    case Kind::SeveralDocuments:
        return where + "文件含有第二个 YAML 文档，只能有一个";
    case Kind::TooDeep:
        return where + "嵌套超过 " + error.detail + " 层";
    case Kind::TooManyNodes:
        return where + "内容超过 " + error.detail + " 项";
    case Kind::UndefinedAlias:
        return where + "别名 *" + error.detail + " 没有对应的锚点";
    case Kind::RecursiveAlias:
        return where + "别名 *" + error.detail + " 指向包含它自己的内容";
    case Kind::BadScalar:
        return where + "无法读取的值 " + error.detail;
    case Kind::UnsupportedTag:
        return where + "不支持的标签 " + error.detail;
    case Kind::UnsupportedKey:
        return where + "键不能是" + kindInWords(error.detail);
    case Kind::BadMerge:
        return where + "合并键 << 的值应为映射或映射的列表";
    }
    return where;
}

std::string saveNotice(const EquipmentSave& save) {
    switch (save.result) {
    case EquipmentSave::Result::Overwritten:
        return "使用已有文件\n已覆盖内容";
    case EquipmentSave::Result::Created:
        return "使用新建文件\n已创建并写入";
    case EquipmentSave::Result::BadName:
        return "未成功写入\n请检查文件名";
    case EquipmentSave::Result::WriteFailed:
        return "未成功写入\n" + save.writeError->reason + "：" + displayPath(save.file);
    }
    return {};
}

std::string loadNotice(std::string_view mainFile, const EquipmentLoad& load) {
    if (!load.stop)
        return {};
    const std::string what =
        load.defaults ? "未能填完默认值" : "未能完整读取 " + std::string(mainFile) + ".yml";
    return what + "\n" + stopReason(*load.stop);
}

std::string startupNotice(const std::vector<CatalogueProblem>& problems) {
    std::string unreadable;
    std::string skipped;
    for (const CatalogueProblem& problem : problems) {
        std::string& list =
            problem.kind == CatalogueProblem::Kind::FolderUnreadable ? unreadable : skipped;
        list.append("\n").append(displayPath(problem.folder));
        if (problem.kind == CatalogueProblem::Kind::FolderUnreadable)
            list.append("（").append(problem.reason).append("）");
        else
            list.append(" 中有 ")
                .append(std::to_string(problem.skipped))
                .append(" 个文件名不是有效的 UTF-8 文字，未列出");
    }
    std::string text;
    if (!unreadable.empty())
        text = "无法读取以下文件夹，它们的列表为空：" + unreadable;
    if (!skipped.empty())
        text += std::string(text.empty() ? "" : "\n") + "有些文件未列出：" + skipped;
    return text;
}

} // namespace kestrune::messages
