#pragma once

#include "content_catalogue.h"
#include "equipment_record.h"
#include "file_name_rules.h"
#include "platform_file.h"

#include <filesystem>
#include <optional>

namespace kestrune {

struct EquipmentSave {
    enum class Result {
        Overwritten, // the name was in the equipment list at start
        Created,     // a name the list did not hold
        BadName,     // nothing written: `nameProblem`
        WriteFailed, // nothing changed on disk: `writeError`
    };
    Result result;
    std::filesystem::path file;
    std::optional<FileNameProblem> nameProblem;
    std::optional<platform::FileError> writeError;
};

// Writes the form as the equipment file that the main-file text names
// (`rorw1`): checks the name, builds the record and replaces the file in one
// step. Whether the file counts as existing is decided by the equipment list
// built at start, as the notice tells the user.
EquipmentSave saveEquipment(const EquipmentFormTexts& form, const ContentCatalogue& catalogue);

} // namespace kestrune
