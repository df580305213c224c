#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

namespace kestrune::cli {

// The module's top folder for a command run in `workingDirectory`: that
// folder when it holds a "Modules" folder (a workflow at the top of a module
// kept in a repository), else its parent when that one does (the editor's
// folder); none when neither does. Absolute and normalised.
std::optional<std::filesystem::path> moduleRootFor(const std::filesystem::path& workingDirectory);

// The module a command works on: ROOT as given, which must hold a "Modules"
// folder, else moduleRootFor(the working folder). Where there is none, says
// so on `errors` after "kestrune COMMAND: " and returns none; the command
// then exits with 2.
std::optional<std::filesystem::path>
moduleRootOrSay(const std::optional<std::filesystem::path>& given, std::string_view command,
                std::ostream& errors);

} // namespace kestrune::cli
