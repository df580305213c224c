#include "finding_output.h"

#include "check_rules.h"
#include "output_text.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace kestrune::cli {

namespace {

// GitHub's workflow commands: data escapes %, CR and LF; a property also the
// characters that separate properties.
std::string githubEscaped(std::string_view text, bool property) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '%':
            escaped += "%25";
            break;
        case '\r':
            escaped += "%0D";
            break;
        case '\n':
            escaped += "%0A";
            break;
        case ':':
            escaped += property ? "%3A" : ":";
            break;
        case ',':
            escaped += property ? "%2C" : ",";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

void printFinding(std::ostream& out, CheckFormat format, std::string_view path,
                  const Finding& finding) {
    const std::string_view rule = ruleName(finding.rule);
    switch (format) {
    case CheckFormat::Text:
        out << path;
        if (finding.line > 0)
            out << ':' << finding.line << ':' << finding.column;
        out << ": " << finding.message << " [" << rule << "]\n";
        return;
    case CheckFormat::GitHub: {
        // The annotations name a repository's files, whose paths use "/" on
        // every system; no Windows file name holds a backslash.
        std::string file(path);
        if constexpr (std::filesystem::path::preferred_separator == '\\')
            std::replace(file.begin(), file.end(), '\\', '/');
        out << "::warning file=" << githubEscaped(file, true);
        if (finding.line > 0)
            out << ",line=" << finding.line << ",col=" << finding.column;
        out << ",title=" << githubEscaped(rule, true)
            << "::" << githubEscaped(finding.message, false) << '\n';
        return;
    }
    case CheckFormat::Json:
        out << "{\"path\": " << jsonString(path) << ", \"line\": ";
        if (finding.line > 0)
            out << finding.line << ", \"column\": " << finding.column;
        else
            out << "null, \"column\": null";
        out << ", \"rule\": " << jsonString(rule)
            << ", \"message\": " << jsonString(finding.message) << "}\n";
        return;
    }
}

} // namespace kestrune::cli
