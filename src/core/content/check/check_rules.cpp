#include "check_rules.h"

#include <array>

namespace kestrune {

namespace {

// Each row stands at its rule's place, so that a rule finds its row at once.
constexpr bool inRuleOrder(std::span<const CheckRuleRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].rule) != i)
            return false;
    return true;
}

} // namespace

std::span<const CheckRuleRow> checkRules() {
    static constexpr std::array<CheckRuleRow, kCheckRuleCount> rules = {{
        {CheckRule::Unreadable, "unreadable", RuleScope::EveryFile,
         "files and folders that cannot be read"},
        {CheckRule::NotUtf8, "not-utf8", RuleScope::EveryFile, "files that are not UTF-8 text"},
        {CheckRule::NotYaml, "not-yaml", RuleScope::EveryFile, "files that do not read as YAML"},
        {CheckRule::NotMapping, "not-mapping", RuleScope::KeepEveryKey,
         "template, entry and gem files whose content is not a \"key: value\" mapping"},
        {CheckRule::DuplicateKey, "duplicate-key", RuleScope::EveryFile,
         "keys that a mapping gives twice (only the last value counts), with the line of the "
         "first"},
        {CheckRule::LoadStop, "load-stop", RuleScope::FillInOrder,
         "equipment files that the editor would stop loading, and why"},
        {CheckRule::DanglingReference, "dangling-reference", RuleScope::NamesFiles,
         "references that name no file: an equipment's class, templates and entries, a gem's "
         "template and entry, each of a template's gems, at its line (the head entry 新建文件 "
         "names no file)"},
        {CheckRule::ResetOnSave, "reset-on-save", RuleScope::RewriteOnSave,
         "values that saving in the equipment editor would reset to its fixed value"},
        {CheckRule::RenamedKey, "renamed-key", RuleScope::RewriteOnSave,
         "keys that saving in the equipment editor would write under their other name"},
        {CheckRule::DroppedKey, "dropped-key", RuleScope::RewriteOnSave,
         "keys that saving in the equipment editor would drop"},
        {CheckRule::WindowsName, "windows-name", RuleScope::FileNames,
         "file names that Windows refuses"},
        {CheckRule::CaseCollision, "case-collision", RuleScope::FileNames,
         "file names that differ from another only in case"},
        {CheckRule::NameEncoding, "name-encoding", RuleScope::FileNames,
         "file names that are not UTF-8 (named by their folder, not checked)"},
        {CheckRule::LinkOutside, "link-outside", RuleScope::EveryFile,
         "files and folders that are links leading out of the module (named, not read)"},
        {CheckRule::LeftoverTemporary, "leftover-temporary", RuleScope::FileNames,
         "temporary files that a killed save left behind"},
        {CheckRule::UnfinishedChange, "unfinished-change", RuleScope::WholeModule,
         "a change to several files (a rename) cut short whose journal could not be finished "
         "or undone (another program holds the module, or the journal is damaged)"},
        {CheckRule::EmptyRecord, "empty-record", RuleScope::KeepEveryKey,
         "template, entry and gem files that hold no key at all (an empty file, or {})"},
    }};
    static_assert(inRuleOrder(rules));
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

bool appliesTo(CheckRule rule, const RecordKind& kind) {
    switch (checkRules()[static_cast<std::size_t>(rule)].scope) {
    case RuleScope::KeepEveryKey:
        return kind.load == LoadMode::EveryKey;
    case RuleScope::FillInOrder:
        return kind.load == LoadMode::StopAtFirst;
    case RuleScope::RewriteOnSave:
        return kind.save == SaveMode::Rewrite;
    default:
        return true;
    }
}

} // namespace kestrune
