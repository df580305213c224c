#include "command_line_words.h"

#include "check_rules.h"
#include "common_words.h"

namespace kestrune::messages {

std::string noContentFolder() {
    return "这里没有内容文件夹（如 Modules/Equip/Equips）";
}

std::string checkSummary(std::size_t files, std::size_t findings, std::size_t places) {
    std::string text = "已检查 " + std::to_string(files) + " 个文件，";
    if (findings == 0)
        return text + "没有发现问题";
    return text + "发现 " + std::to_string(findings) + " 个问题（" + std::to_string(places) +
           " 处）";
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
