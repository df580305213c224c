#pragma once

#include "content_catalogue.h"
#include "file_name_rules.h"
#include "form_texts.h"
#include "module_links.h"
#include "platform_file.h"
#include "record_kind.h"
#include "record_session.h"
#include "yaml_value.h"

#include <filesystem>
#include <optional>

namespace kestrune {

// A save of a kind that asks nothing, planned and committed in one step.
struct RecordSave {
    enum class Result {
        Overwritten, // the name was in the kind's list at start, or names a file in another case
        Created,     // a name the list did not hold
        BadName,     // nothing written: `nameProblem`
        WriteFailed, // nothing changed on disk: `writeError`
        LinkOutside, // nothing written: the file or its folder is `link`
        Refused,     // nothing written: `refusal` says why
    };
    Result result = Result::BadName;
    std::filesystem::path file;
    std::optional<FileNameProblem> nameProblem;
    std::optional<platform::FileError> writeError;
    std::optional<kestrune::LinkOutside> link;
    const RecordKind* kind = nullptr;
    std::optional<SaveRefusal> refusal; // set when the plan was refused
    std::optional<SessionSave> saved;   // set when the plan was committed
};

// The record a form gives (for equipment `equipw` paired with `kEquipmentKeys`): the
// keys in table order, each with its widget's text as the table says, or
// with its fixed value.
yaml::Value recordFromForm(const FormTexts& form);

// Writes the form as the file that the file box names (`rorw1` for
// equipment): checks the name, builds the record and replaces the file in
// one step. Whether the file counts as existing is decided by the list built
// at start, as the notice tells the user; a name that differs from an
// existing file's in case only is that file, under its own name. Nothing is
// written through a link that leads out of the content tree.
RecordSave saveRecord(const FormTexts& form, const ContentCatalogue& catalogue);

} // namespace kestrune
