#pragma once

#include "record_kind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The rules of the module check, in the manner of a linter's rule table:
// each finding carries its rule, shown by name, and each rule can be turned
// off. Which files a rule applies to follows from its scope and the kind
// tables.
namespace kestrune {

enum class CheckRule : std::uint8_t {
    Unreadable,        // a file or folder that cannot be read
    NotUtf8,           // a file that is not UTF-8 text
    NotYaml,           // a file that does not read as YAML
    NotMapping,        // a file of a keep-every-key kind whose root is no mapping
    DuplicateKey,      // a mapping that holds a key twice
    LoadStop,          // where an editor that stops at the first failure stops
    DanglingReference, // a value that names a file of a list that has no such file
    ResetOnSave,       // a value that a rewriting save sets to its fixed value
    RenamedKey,        // a key that a rewriting save writes under its other name
    DroppedKey,        // a key that a rewriting save leaves out
    WindowsName,       // a file name that Windows refuses
    CaseCollision,     // a file name that differs from another only in case
    NameEncoding,      // file names that are not UTF-8, and so are not checked
    LinkOutside,       // a file or folder that is a link leading out of the module
    LeftoverTemporary, // what a killed save left behind
    UnfinishedChange,  // a change to several files that was cut short and is not yet finished
    EmptyRecord,       // a file of a keep-every-key kind that holds no key at all
};
inline constexpr std::size_t kCheckRuleCount = 17;

// Which files a rule looks at.
enum class RuleScope : std::uint8_t {
    EveryFile,     // every file and folder the check reads
    KeepEveryKey,  // the files of the kinds that keep every key
    FillInOrder,   // the files of the kinds that fill their forms in order
    NamesFiles,    // the values of the fields whose choices are a folder's files
    RewriteOnSave, // the files of the kinds whose save rewrites the record
    FileNames,     // the names of the files in the folders
    WholeModule,   // the module itself
};

// One rule: its name as findings show it and --disable takes it, which files
// it looks at, and what it finds, as the README's table of rules gives it.
struct CheckRuleRow {
    CheckRule rule;
    std::string_view name; // "load-stop"
    RuleScope scope;
    std::string_view finds;
};

std::span<const CheckRuleRow> checkRules();
std::string_view ruleName(CheckRule rule);
std::optional<CheckRule> ruleNamed(std::string_view name);
// Whether the rule looks at the files of `kind`.
bool appliesTo(CheckRule rule, const RecordKind& kind);

} // namespace kestrune
