#pragma once

#include <optional>
#include <string_view>

namespace kestrune {

// Why a main-file text cannot name an equipment file.
enum class FileNameProblem {
    TooShort,          // fewer than 2 characters
    Separator,         // "/" or "\": the file would land outside the equipment folder
    ControlCharacter,  // U+0000 to U+001F, U+007F to U+009F
    ReservedCharacter, // < > : " | ? *, which Windows refuses in names
    ReservedName,      // a Windows device name such as CON or COM1, in any case
};

// The main-file text is the equipment's file name without ".yml"; it must
// name a file inside the equipment folder on every platform.
std::optional<FileNameProblem> checkFileName(std::string_view name);

} // namespace kestrune
