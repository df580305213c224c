#pragma once

#include "expected.h"
#include "platform_file.h"

#include <filesystem>
#include <optional>
#include <string>

// Taking a save back, and making it again: a save replaced a file's bytes
// (or created the file), and its undo puts back what was there, its redo
// what it wrote, each through the safe write, and each only while the file
// still holds what the other left, unless the user agreed to lose it.
namespace kestrune {

struct SavedBytes {
    std::filesystem::path file;
    std::optional<std::string> replaced; // none: the save created the file
    std::string written;
};

struct UndoProblem {
    enum class Reason {
        ChangedSince, // the file no longer holds what it held after the step
        Failed,       // the write or the removal failed: `error`; the file is as it was
    };
    Reason reason = Reason::Failed;
    std::filesystem::path file;
    std::optional<platform::FileError> error;
};

// The undo of a save: the replaced bytes back, or the created file removed.
Expected<void, UndoProblem> putBack(const SavedBytes& save, bool evenIfChanged = false);
// Its redo: the saved bytes written again.
Expected<void, UndoProblem> writeAgain(const SavedBytes& save, bool evenIfChanged = false);

} // namespace kestrune
