#pragma once

#include "content_catalogue.h"
#include "record_kind.h"
#include "record_load.h"
#include "record_save.h"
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

// A name or value as the notices quote it: “text”.
std::string inQuotes(std::string_view text);

std::string saveNotice(const RecordSave& save);

// Why a load stopped, in words: the notice's second line.
std::string loadStopReason(const RecordKind& kind, const LoadStop& stop);

// After a load that stopped: which file (or the defaults), and why.
std::string loadNotice(const RecordKind& kind, std::string_view fileName, const RecordLoad& load);

// A read error in words, with the line and column where known.
std::string describe(const yaml::ReadError& error);
// The same without the line and column; `fileKind` names what the file was
// to be read as.
std::string problemOf(const yaml::ReadError& error, std::string_view fileKind = "装备文件");

// Why the writer refused a value.
std::string writeProblem(const yaml::WriteError& error);

// A key given a second time, naming the line of the first: "键 “a” 已在第 1
// 行出现过".
std::string duplicateKeyProblem(const yaml::DuplicateKey& duplicate);

// The notices of the editors that keep every key of their files.
std::string refusalNotice(const RecordKind& kind, const SaveRefusal& refusal);
std::string sessionSaveNotice(const SessionSave& save);
std::string sessionLoadNotice(std::string_view fileName, const SessionLoad& load);
// A panel's line for a folder of the content tree that does not exist.
std::string missingFolderLine(const std::filesystem::path& folder);

// The questions those editors ask.
inline constexpr std::string_view kSaveChangesQuestion = "保存更改?";
std::string unsavedChangesQuestion(std::string_view fileName);
std::string createFolderQuestion(const std::filesystem::path& folder);
std::string overwriteUnreadQuestion(std::string_view fileName);
std::string overwriteChangedQuestion(std::string_view fileName);

// The folders of the content tree that could not be read, or "" when none.
std::string startupNotice(const std::vector<CatalogueProblem>& problems);

} // namespace kestrune::messages
