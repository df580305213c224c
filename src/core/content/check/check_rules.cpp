#include "check_rules.h"

#include <array>

namespace kestrune {

std::span<const CheckRuleRow> checkRules() {
    static constexpr std::array<CheckRuleRow, kCheckRuleCount> rules = {{
        {CheckRule::Unreadable, "unreadable"},
        {CheckRule::NotUtf8, "not-utf8"},
        {CheckRule::NotYaml, "not-yaml"},
        {CheckRule::NotMapping, "not-mapping"},
        {CheckRule::DuplicateKey, "duplicate-key"},
        {CheckRule::LoadStop, "load-stop"},
        {CheckRule::DanglingReference, "dangling-reference"},
        {CheckRule::ResetOnSave, "reset-on-save"},
        {CheckRule::RenamedKey, "renamed-key"},
        {CheckRule::DroppedKey, "dropped-key"},
        {CheckRule::WindowsName, "windows-name"},
        {CheckRule::CaseCollision, "case-collision"},
        {CheckRule::NameEncoding, "name-encoding"},
        {CheckRule::LinkOutside, "link-outside"},
        {CheckRule::LeftoverTemporary, "leftover-temporary"},
        {CheckRule::UnfinishedChange, "unfinished-change"},
    }};
    return rules;
}

std::string_view ruleName(CheckRule rule) {
    return checkRules()[static_cast<std::size_t>(rule)].name;
}

std::optional<CheckRule> ruleNamed(std::string_view name) {
    for (const CheckRuleRow& row : checkRules())
        if (row.name == name)
            return row.rule;
    return std::nullopt;
}

} // namespace kestrune
