#include "save_undo.h"

#include "yaml_reader.h"

#include <system_error>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// What the file holds now: its bytes, or none where there is no file.
Expected<std::optional<std::string>, UndoProblem> holding(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)))
        return std::optional<std::string>();
    auto bytes = platform::readFile(file, yaml::ReadLimits{}.maxBytes);
    if (!bytes)
        return Failure{UndoProblem{UndoProblem::Reason::Failed, file, bytes.error()}};
    return std::optional<std::string>(std::move(bytes).value());
}

// Makes the file hold `wanted` (none: no file) where it holds `expected`.
Expected<void, UndoProblem> turn(const fs::path& file, const std::optional<std::string>& expected,
                                 const std::optional<std::string>& wanted, bool evenIfChanged) {
    const auto now = holding(file);
    if (!now)
        return Failure{now.error()};
    if (now.value() == wanted)
        return {}; // done already
    if (!evenIfChanged && now.value() != expected)
        return Failure{UndoProblem{UndoProblem::Reason::ChangedSince, file, std::nullopt}};
    if (wanted) {
        if (auto written = platform::writeFileAtomically(file, *wanted); !written)
            return Failure{UndoProblem{UndoProblem::Reason::Failed, file, written.error()}};
        return {};
    }
    std::error_code error;
    if (!fs::remove(file, error) && error) {
        platform::FileError failed{file, error, platform::errorMessage(error)};
        return Failure{UndoProblem{UndoProblem::Reason::Failed, file, std::move(failed)}};
    }
    return {};
}

} // namespace

Expected<void, UndoProblem> putBack(const SavedBytes& save, bool evenIfChanged) {
    return turn(save.file, save.written, save.replaced, evenIfChanged);
}

Expected<void, UndoProblem> writeAgain(const SavedBytes& save, bool evenIfChanged) {
    return turn(save.file, save.replaced, save.written, evenIfChanged);
}

} // namespace kestrune
