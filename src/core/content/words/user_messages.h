#pragma once

#include "check_rules.h"
#include "content_catalogue.h"
#include "file_name_rules.h"
#include "load_stop.h"
#include "module_change.h"
#include "module_links.h"
#include "module_rename.h"
#include "platform_file.h"
#include "record_kind.h"
#include "record_session.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <string>
#include <string_view>
#include <vector>

// The texts of the notices the editor shows. A notice's first line says what
// happened, the second why.
namespace kestrune::messages {

inline constexpr std::string_view kNoticeTitle = "提示";

// The widgets' own texts.
inline constexpr std::string_view kNewFilePrompt = "输入新文件的名称"; // an empty file box
inline constexpr std::string_view kNotFromFile = "这一项不是来自此文件：读取在这之前停止了";
inline constexpr std::string_view kKeyToolTip = "键：";                  // before the key
inline constexpr std::string_view kYamlFaceToolTip = "（以 YAML 编辑）"; // after the key's
// A lines box of a loaded file: the list it holds is empty, or the file lacks the key
// (also after the key in the tooltip).
inline constexpr std::string_view kEmptyListPlaceholder = "（空列表）";
inline constexpr std::string_view kMissingKey = "（文件中没有此键）";
inline constexpr std::string_view kQuickOpenPrompt = "输入文件名的一部分";
inline constexpr std::string_view kQuickOpenName = "查找文件";
inline constexpr std::string_view kSaveButton = "保存";
inline constexpr std::string_view kDiscardButton = "不保存";
inline constexpr std::string_view kCancelButton = "取消";
inline constexpr std::string_view kYesButton = "是";
inline constexpr std::string_view kNoButton = "否";

// Opening what a box names, seeing who names a file, renaming it.
std::string openNamedAction(std::string_view name); // "打开 “name”"
std::string noPanelFor(ListId list);                // the tooltip where no panel edits a list
std::string usedByLine(std::size_t files);          // "被 3 个文件引用"
std::string referrerItem(ListId list, std::string_view name, std::string_view keys);
inline constexpr std::string_view kRenameAction = "重命名…";
std::string renamePrompt(std::string_view name);
std::string renameNotice(ListId list, std::string_view from, std::string_view to,
                         const RenameRefusal& refusal);
std::string openNotListed(ListId list, std::string_view name);
std::string renameQuestion(const RenamePlan& plan);

// What any file is read as where no kind applies.
inline constexpr std::string_view kYamlFileKind = "YAML 文件";

// A name or value as the notices quote it: “text”.
std::string inQuotes(std::string_view text);

// After a save: a new file or an existing one, or why nothing was written.
std::string saveNotice(const SessionSave& save);
// Why a planned save was refused.
std::string refusalNotice(const RecordKind& kind, const SaveRefusal& refusal);

// The file-name rule a name breaks, in words: "名称至少需要 2 个字符".
std::string nameRule(const FileNameProblem& problem);

// After a load that stopped or failed: which file (or the defaults), and
// why; "" after a load that filled the form.
std::string loadNotice(const RecordKind& kind, std::string_view fileName, const SessionLoad& load);

// A read error in words, with the line and column where known; `fileKind`
// names what the file was to be read as ("模板文件").
std::string describe(const yaml::ReadError& error, std::string_view fileKind);
// The same without the line and column.
std::string problemOf(const yaml::ReadError& error, std::string_view fileKind);

// Why a file was not written: the system's message, or the program's own
// reason where it declined the write.
std::string writeFailureReason(const platform::FileError& error);

// A link that leads out of the content tree, and where to.
std::string linkOutsideReason(const LinkOutside& link);

// Why the writer refused a value.
std::string writeProblem(const yaml::WriteError& error);

// A key given a second time, naming the line of the first: "键 “a” 已在第 1
// 行出现过".
std::string duplicateKeyProblem(const yaml::DuplicateKey& duplicate);

// A panel's line for a folder of the content tree that does not exist.
std::string missingFolderLine(const std::filesystem::path& folder);
// A panel's line for the file it loaded, removed on disk since.
std::string removedFileLine(std::string_view fileName);

// The questions of the editors that ask.
inline constexpr std::string_view kSaveChangesQuestion = "保存更改?";
std::string unsavedChangesQuestion(std::string_view fileName);
std::string createFolderQuestion(const std::filesystem::path& folder);
std::string overwriteUnreadQuestion(std::string_view fileName);
std::string overwriteChangedQuestion(std::string_view fileName);
std::string rewriteWholeQuestion(std::string_view fileName, const yaml::InPlaceProblem& problem);

// The module check's findings and lines.
std::string valueInWords(const yaml::Value& value); // a scalar's text, or the kind
std::string duplicateKeyFinding(const yaml::DuplicateKey& duplicate);
std::string loadStopFinding(const RecordKind& kind, const LoadStop& stop);
std::string danglingReference(std::string_view key, std::string_view name, ListId list);
// An item of a list of names: the item counted from 1.
std::string danglingItem(std::string_view key, std::size_t item, std::string_view name,
                         ListId list);
std::string resetOnSave(std::string_view key, const yaml::Value& was, const yaml::Value& becomes);
std::string renamedOnSave(std::string_view key, std::string_view to);
std::string droppedOnSave(std::string_view key);
std::string notAMapping();
std::string windowsRefusesName();
std::string caseCollision(std::string_view other); // the other file's name, without ".yml"
std::string folderUnreadable(std::string_view reason);
std::string namesNotUtf8(std::size_t count);
std::string leftoverTemporary(std::string_view file);
std::string linkOutsideNotRead(const LinkOutside& link);
std::string folderLinkOutsideNotRead(const LinkOutside& link);
std::string noContentFolder();
std::string checkSummary(std::size_t files, std::size_t findings, std::size_t places);
std::string checkProgress(std::size_t done, std::size_t total);
std::string unknownRule(std::string_view name); // with the names there are

// A file argument whose wildcards (`*`, `?`) match no file.
std::string noFileMatches(std::string_view pattern);

// kestrune format's lines about a file it did not write.
std::string formatSkipped(std::string_view reason);
std::string formatWriteFailed(const platform::FileError& error);

// Renaming a file with its references: why not, what will change, what did.
std::string renameRefusal(ListId list, std::string_view from, std::string_view to,
                          const RenameRefusal& refusal);
std::string unknownRenameKind(std::string_view kind);
std::string renameMove(const RenamePlan& plan);
std::string renameEdit(const RenameEdit& edit, std::string_view from, std::string_view to);
std::string renameDone(const RenamePlan& plan);

// A change to several files that was not made, and what the next start made
// of one that was interrupted.
std::string changeFailure(const ChangeFailure& failure);
std::string recoveryNotice(const Recovery& recovery); // "" when there was nothing
std::string unfinishedChange(const std::filesystem::path& journal);

// The folders of the content tree that could not be read, or "" when none.
std::string startupNotice(const std::vector<CatalogueProblem>& problems);

} // namespace kestrune::messages
