#pragma once

#include "common_words.h"
#include "content_catalogue.h"
#include "file_name_rules.h"
#include "file_namers.h"
#include "module_change.h"
#include "module_rename.h"
#include "record_session.h"
#include "save_undo.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The texts of the editor's panels: their widgets, notices and questions.
namespace kestrune::messages {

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

// The search of the module (Ctrl+Shift+F).
inline constexpr std::string_view kSearchName = "在模块中搜索";
inline constexpr std::string_view kSearchPrompt = "输入要查找的文字（在所有文件的值与键中）";
inline constexpr std::string_view kIgnoreCodes = "忽略 § 代码";
// One result: "模板 sword · lore[1] · §7攻击力"; a key's own: "… · 键 name".
std::string searchHitItem(ListId list, std::string_view file, std::string_view key,
                          std::string_view value, bool inKey);
// The line under the results, as the search goes and when it is done.
std::string searchStatus(std::size_t hits, std::size_t files, bool done, bool capped,
                         std::size_t skipped);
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
std::string problemsLine(std::size_t count); // "2 个问题"
// One finding of the check in a panel's list: "第 4 行：… [reset-on-save]".
std::string problemItem(std::size_t line, std::string_view message, std::string_view rule);
inline constexpr std::string_view kRenameAction = "重命名…";
std::string renamePrompt(std::string_view name);
std::string renameNotice(ListId list, std::string_view from, std::string_view to,
                         const RenameRefusal& refusal);
std::string openNotListed(ListId list, std::string_view name);
std::string renameQuestion(const RenamePlan& plan);

// After a save: a new file or an existing one, or why nothing was written.
std::string saveNotice(const SessionSave& save);
// Why a planned save was refused.
std::string refusalNotice(const RecordKind& kind, const SaveRefusal& refusal);

// After a load that stopped or failed: which file (or the defaults), and
// why; "" after a load that filled the form.
std::string loadNotice(const RecordKind& kind, std::string_view fileName, const SessionLoad& load);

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

// The steps of a panel's undo stack, as its menu names them: "修改“名称”",
// "打开 sword.yml", "保存 sword.yml", "重命名 a.yml 为 b.yml".
std::string editStepText(std::string_view label);
std::string openStepText(std::string_view fileName);
inline constexpr std::string_view kNewFileStep = "新建文件";
// The bar above a form whose file changed on disk since it was loaded.
std::string changedOnDiskLine(std::string_view fileName); // "“ruby.yml” 已在磁盘上被改动"
inline constexpr std::string_view kReloadAction = "重新载入";
inline constexpr std::string_view kKeepMineAction = "保留我的修改";
// A tab or a file box whose panel holds changes not yet saved.
inline constexpr std::string_view kUnsavedMark = "有未保存的修改";
// The fields' context menus: the panel's undo and redo, with the step they
// take back or make again: "撤销 修改“名称”(&U)", or "撤销(&U)" for none.
std::string undoAction(std::string_view step);
std::string redoAction(std::string_view step);
inline constexpr std::string_view kFreshFormStep = "重新打开表单";
inline constexpr std::string_view kDiscardStep = "放弃未保存的更改";
std::string saveStepText(std::string_view fileName);
std::string reloadStepText(std::string_view fileName); // "重新载入 sword.yml"
std::string renameStepText(std::string_view from, std::string_view to);
// A save or rename whose bytes the stack let go, past its bound.
inline constexpr std::string_view kForgottenStep = "（内容过多，不能撤销）";
std::string forgottenStepNotice(std::string_view step);
// Before an undo (`back`) or a redo of a save writes over a file changed since.
std::string overChangedQuestion(std::string_view file, bool back);
// An undo or a redo of a save, or of a rename, that could not be made.
std::string stepFailed(bool back, const UndoProblem& problem);
std::string renameStepFailed(bool back, const ChangeFailure& failure);

// Another name for the form (Ctrl+Shift+S), and a file to the recycle bin
// (Shift+Delete): the file box's menu, the questions and what went wrong.
inline constexpr std::string_view kSaveAsAction = "另存为…";
inline constexpr std::string_view kDeleteAction = "删除…";
std::string saveAsPrompt(std::string_view fileName);
std::string saveAsTaken(std::string_view taken);
std::string deleteQuestion(ListId list, std::string_view fileName, const FileNamers& namers,
                           bool unsavedChanges);
std::string deleteFailed(std::string_view fileName, std::string_view reason);
std::string deleteStepText(std::string_view fileName); // "删除 ruby.yml"
std::string restoreFailed(bool back, const UndoProblem& problem);
std::string deletedChangedQuestion(std::string_view fileName);

// The folders of the content tree that could not be read, or "" when none.
std::string startupNotice(const std::vector<CatalogueProblem>& problems);

} // namespace kestrune::messages
