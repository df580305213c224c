#include "command_line_words.h"

#include "check_rules.h"
#include "common_words.h"

namespace kestrune::messages {

namespace help {

std::string requiredCommandNote() {
    return "（必需）";
}

std::string optionCountNote(std::size_t min, std::size_t max) {
    const auto n = [](std::size_t count) { return std::to_string(count); };
    if (min > 0 && max == min)
        return "\n[以下选项中恰好需要给出 " + n(min) + " 个]";
    if (min > 0 && max > 0)
        return "\n[以下选项中需要给出 " + n(min) + " 到 " + n(max) + " 个]";
    if (max > 0)
        return "\n[以下选项中至多给出 " + n(max) + " 个]";
    if (min > 0)
        return "\n[以下选项中至少需要给出 " + n(min) + " 个]";
    return {};
}

std::string wrongCommandLine(std::string_view what, std::string_view command) {
    std::string usage = "kestrune ";
    if (!command.empty())
        usage += std::string(command) + " ";
    return "命令行有误：" + std::string(what) + "\n运行 " + inQuotes(usage + "--help") +
           " 查看用法。\n";
}

std::string missingCommand(const std::vector<std::string>& commands) {
    return "需要一个子命令（" + listed(commands, false) + "）";
}

std::string unknownCommand(std::string_view word, const std::vector<std::string>& commands) {
    return "没有名为 " + inQuotes(word) + " 的子命令（可用：" + listed(commands, false) + "）";
}

std::string unknownOptions(const std::vector<std::string>& options) {
    return "未知的选项 " + listed(options, true);
}

std::string extraArguments(const std::vector<std::string>& arguments) {
    return "多余的参数 " + listed(arguments, true);
}

std::string missingArgument(std::string_view name, std::string_view description) {
    std::string text = "缺少参数 " + inQuotes(name);
    if (description.ends_with("。"))
        description.remove_suffix(std::string_view("。").size());
    if (!description.empty())
        text += "（" + std::string(description) + "）";
    return text;
}

std::string missingOption(std::string_view name) {
    return "缺少选项 " + inQuotes(name);
}

std::string missingValue(std::string_view option, std::string_view type) {
    return "选项 " + inQuotes(option) + " 后面缺少" + (type.empty() ? "值" : std::string(type));
}

std::string wrongValueCount(std::string_view option) {
    return inQuotes(option) + " 的值的个数不对";
}

std::string optionCountWrong(const std::vector<std::string>& options) {
    return "选项 " + listed(options, true) + " 给出的个数不对";
}

std::string notAChoice(std::string_view name, std::string_view value,
                       const std::vector<std::string>& choices) {
    return inQuotes(name) + " 不能是 " + inQuotes(value) + "（可以是 " + listed(choices, false) +
           "）";
}

std::string notAValue(std::string_view name, std::string_view value, std::string_view type) {
    if (type.empty())
        return inQuotes(name) + " 的值 " + inQuotes(value) + " 无法识别";
    return inQuotes(name) + " 的值 " + inQuotes(value) + " 不是" + std::string(type);
}

std::string notTogether(std::string_view option, std::string_view other) {
    return inQuotes(option) + " 与 " + inQuotes(other) + " 不能同时使用";
}

std::string onlyWith(std::string_view option, std::string_view other) {
    return inQuotes(option) + " 需要与 " + inQuotes(other) + " 同时使用";
}

std::string wrongArgument(std::string_view name) {
    return inQuotes(name) + " 有误";
}

std::string unclearCommandLine() {
    return "无法理解给出的参数";
}

} // namespace help

std::string noModuleAround(std::string_view folder) {
    return "这里没有模块：" + std::string(folder) + " 及其上一级都没有 Modules 文件夹";
}

std::string noModuleIn(std::string_view folder) {
    return "这里没有模块：" + std::string(folder) + " 里没有 Modules 文件夹";
}

std::string noContentFolder() {
    return "这里没有内容文件夹（如 Modules/Equip/Equips）";
}

std::string checkSummary(std::size_t files, std::size_t findings, std::size_t filesConcerned,
                         std::size_t foldersConcerned) {
    std::string text = "已检查 " + std::to_string(files) + " 个文件，";
    if (findings == 0)
        return text + "没有发现问题";
    text += "发现 " + std::to_string(findings) + " 个问题，涉及 ";
    if (filesConcerned > 0)
        text += std::to_string(filesConcerned) + " 个文件";
    if (filesConcerned > 0 && foldersConcerned > 0)
        text += "和 ";
    if (foldersConcerned > 0)
        text += std::to_string(foldersConcerned) + " 个文件夹";
    return text;
}

std::string unknownRule(std::string_view name) {
    std::string known;
    for (const CheckRuleRow& row : checkRules())
        known += (known.empty() ? "" : ", ") + std::string(row.name);
    return "没有名为 " + inQuotes(name) + " 的规则（可用：" + known + "）";
}

std::string noFileMatches(std::string_view pattern) {
    return "没有与 " + inQuotes(pattern) + " 匹配的文件";
}

std::string formatSkipped(std::string_view reason) {
    return joined({"未写入：", reason});
}

std::string formatWriteFailed(const platform::FileError& error) {
    return "未成功写入（" + writeFailureReason(error) + "）";
}

std::string checkProgress(std::size_t done, std::size_t total) {
    return "已检查 " + std::to_string(done) + " / " + std::to_string(total) + " 个文件";
}

} // namespace kestrune::messages
