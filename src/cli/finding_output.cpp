#include "finding_output.h"

#include "check_rules.h"

#include <algorithm>
#include <cstdio>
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

// A JSON string; the text is UTF-8 and stays so, control characters escaped.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[7];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                quoted += code;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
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
