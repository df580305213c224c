#include "format_command.h"

#include "command_line_words.h"
#include "common_words.h"
#include "module_links.h"
#include "module_recovery.h"
#include "path_text.h"
#include "platform_file.h"
#include "standard_output.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <set>
#include <string>

namespace kestrune::cli {

namespace {

constexpr std::string_view kFileKind = messages::kYamlFileKind;

void report(std::ostream& errors, const std::filesystem::path& file, std::size_t line,
            std::size_t column, const std::string& message) {
    errors << displayPath(file);
    if (line > 0)
        errors << ':' << line << ':' << column;
    errors << ": " << message << '\n';
}

} // namespace

int runFormat(const FormatOptions& options, std::ostream& out, std::ostream& errors) {
    const yaml::ReadLimits& limits = yaml::kContentLimits;
    bool failed = false;
    bool changes = false;
    std::set<std::filesystem::path> recovered;
    for (const std::filesystem::path& file : options.files) {
        if (const std::filesystem::path root = moduleRootOf(file); recovered.insert(root).second)
            recoverModule(root, errors);
        if (options.write) {
            if (const auto link = linkOutside(moduleRootOf(file), file)) {
                report(errors, file, 0, 0,
                       messages::formatSkipped(messages::linkOutsideReason(*link)));
                failed = true;
                continue;
            }
        }
        const auto bytes = platform::readFile(file, limits.maxBytes);
        if (!bytes) {
            report(errors, file, 0, 0,
                   messages::problemOf(yaml::fileReadError(bytes.error(), file), kFileKind));
            failed = true;
            continue;
        }
        const auto document = yaml::readDocument(bytes.value(), limits);
        if (!document) {
            const yaml::ReadError& error = document.error();
            report(errors, file, error.line, error.column, messages::problemOf(error, kFileKind));
            failed = true;
            continue;
        }
        // Written out, the file would keep only the last value of each.
        if (!document->duplicateKeys().empty()) {
            for (const yaml::DuplicateKey& duplicate : document->duplicateKeys())
                report(errors, file, duplicate.line, duplicate.column,
                       messages::duplicateKeyProblem(duplicate) + "，未格式化");
            failed = true;
            continue;
        }
        // In the file's own line ending: the same file is formatted on
        // every system.
        const auto text = yaml::writeDocument(document.value(), yaml::lineEndingOf(bytes.value()));
        if (!text) {
            report(errors, file, 0, 0, messages::writeProblem(text.error()));
            failed = true;
            continue;
        }
        const bool differs = text.value() != bytes.value();
        changes = changes || differs;
        if (options.check) {
            if (differs && !(out << displayPath(file) << '\n'))
                break;
        } else if (options.write) {
            if (!differs)
                continue;
            if (auto written = platform::writeFileAtomically(file, text.value()); !written) {
                report(errors, file, 0, 0, messages::formatWriteFailed(written.error()));
                failed = true;
            }
        } else if (!(out << text.value())) {
            break;
        }
    }
    if (!outputComplete(out, errors))
        return 2;
    if (failed)
        return 2;
    return options.check && changes ? 1 : 0;
}

} // namespace kestrune::cli
