#include "yaml_writer.h"

#include "utf8.h"
#include "yaml11_resolver.h"

#include <algorithm>
#include <cstdio>

namespace kestrune::yaml {

namespace {

constexpr std::size_t kBestWidth = 80;
constexpr std::size_t kBestIndent = 2;

bool isBreak(char32_t c) {
    return c == U'\n' || c == 0x85 || c == 0x2028 || c == 0x2029;
}
bool isSpaceOrBreak(char32_t c) {
    return c == 0 || c == U' ' || c == U'\t' || c == U'\r' || isBreak(c);
}

// Characters that can stand in a YAML file as they are.
bool isPrintable(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || c == U'\n' || (c >= 0xA0 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Characters that only a double-quoted string can hold, as escapes. NEL is
// among them: raw inside quotes it would read back as a line break. So is the
// byte-order mark, which a reader may drop.
bool needsEscape(char32_t c) {
    return !isPrintable(c) || c == 0x85 || c == 0xFEFF;
}

// Inside double quotes line breaks, quotes and backslashes are escaped too.
bool escapedInDoubleQuotes(char32_t c) {
    return c == U'\n' || c == U'"' || c == U'\\' || c == 0x2028 || c == 0x2029 || needsEscape(c);
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size())
        out += utf8::decodeAt(text, offset);
    return out;
}

enum class Style { Plain, SingleQuoted, DoubleQuoted };

// Which styles can hold the string so that it reads back unchanged.
Style chooseStyle(std::string_view utf8Text, const std::u32string& s) {
    if (s.empty())
        return Style::SingleQuoted; // plain would read as null

    bool blockIndicators = false;
    bool lineBreaks = false;
    bool special = false;
    bool leadingSpace = false, leadingBreak = false, trailingSpace = false, trailingBreak = false;
    bool breakSpace = false, spaceBreak = false;

    if (utf8Text.starts_with("---") || utf8Text.starts_with("..."))
        blockIndicators = true;

    bool precededByWhitespace = true;
    bool followedByWhitespace = s.size() == 1 || isSpaceOrBreak(s[1]);
    bool previousSpace = false;
    bool previousBreak = false;

    for (std::size_t index = 0; index < s.size(); ++index) {
        const char32_t ch = s[index];
        if (index == 0) {
            if (std::u32string_view(U"#,[]{}&*!|>'\"%@`").find(ch) != std::u32string_view::npos)
                blockIndicators = true;
            if ((ch == U'?' || ch == U':') && followedByWhitespace)
                blockIndicators = true;
            if (ch == U'-' && followedByWhitespace)
                blockIndicators = true;
        } else {
            if (ch == U':' && followedByWhitespace)
                blockIndicators = true;
            if (ch == U'#' && precededByWhitespace)
                blockIndicators = true;
        }
        if (isBreak(ch))
            lineBreaks = true;
        if (needsEscape(ch))
            special = true;

        if (ch == U' ') {
            if (index == 0)
                leadingSpace = true;
            if (index == s.size() - 1)
                trailingSpace = true;
            if (previousBreak)
                breakSpace = true;
            previousSpace = true;
            previousBreak = false;
        } else if (isBreak(ch)) {
            if (index == 0)
                leadingBreak = true;
            if (index == s.size() - 1)
                trailingBreak = true;
            if (previousSpace)
                spaceBreak = true;
            previousSpace = false;
            previousBreak = true;
        } else {
            previousSpace = false;
            previousBreak = false;
        }
        precededByWhitespace = isSpaceOrBreak(ch);
        followedByWhitespace = index + 2 >= s.size() || isSpaceOrBreak(s[index + 2]);
    }

    bool allowPlain = true;
    bool allowSingle = true;
    if (leadingSpace || leadingBreak || trailingSpace || trailingBreak)
        allowPlain = false;
    if (breakSpace)
        allowPlain = allowSingle = false;
    if (spaceBreak || special)
        allowPlain = allowSingle = false;
    if (lineBreaks || blockIndicators)
        allowPlain = false;

    if (allowPlain && plainReadsAsString(utf8Text))
        return Style::Plain;
    return allowSingle ? Style::SingleQuoted : Style::DoubleQuoted;
}

class Emitter {
public:
    explicit Emitter(LineEnding lineEnding)
        : lineBreak_(lineEnding == LineEnding::CrLf ? "\r\n" : "\n") {}

    void record(const Record& fields) {
        std::vector<const RecordField*> sorted;
        for (const RecordField& field : fields)
            sorted.push_back(&field);
        std::sort(sorted.begin(), sorted.end(),
                  [](const RecordField* a, const RecordField* b) { return a->key < b->key; });
        for (const RecordField* field : sorted) {
            writeKey(field->key);
            std::visit([this](const auto& value) { writeValue(value); }, field->value);
        }
        indent_ = 0;
        writeIndent(); // the final line break
    }

    std::string take() { return std::move(out_); }

private:
    void writeKey(std::string_view key) {
        writeIndent();
        write(key);
        whitespace_ = false;
        indention_ = false;
        writeIndicator(":", false);
    }

    void writeValue(const std::string& text) {
        const std::size_t saved = indent_;
        indent_ += kBestIndent;
        scalar(text);
        indent_ = saved;
    }

    void writeValue(std::int64_t number) {
        const std::size_t saved = indent_;
        indent_ += kBestIndent;
        plain(decode(std::to_string(number)));
        indent_ = saved;
    }

    void writeValue(const StringPairs& pairs) {
        std::vector<const std::pair<std::string, std::string>*> sorted;
        for (const auto& pair : pairs)
            sorted.push_back(&pair);
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
        if (sorted.empty()) {
            writeIndicator("{", true, true);
            writeIndicator("}", false);
            return;
        }
        const std::size_t saved = indent_;
        indent_ += kBestIndent;
        for (const auto* pair : sorted) {
            writeKey(pair->first);
            writeValue(pair->second);
        }
        indent_ = saved;
    }

    void writeValue(const StringList& items) {
        if (items.empty()) {
            writeIndicator("[", true, true);
            writeIndicator("]", false);
            return;
        }
        // A sequence under a mapping key stays at the key's indentation.
        for (const std::string& item : items) {
            writeIndent();
            writeIndicator("-", true, false, true);
            writeValue(item);
        }
    }

    void scalar(const std::string& text) {
        const std::u32string s = decode(text);
        switch (chooseStyle(text, s)) {
        case Style::Plain:
            plain(s);
            break;
        case Style::SingleQuoted:
            singleQuoted(s);
            break;
        case Style::DoubleQuoted:
            doubleQuoted(s);
            break;
        }
    }

    void write(std::string_view utf8Text) {
        out_ += utf8Text;
        column_ += utf8::codePointCount(utf8Text);
    }
    void write(std::u32string_view text) {
        for (const char32_t c : text)
            utf8::append(out_, c);
        column_ += text.size();
    }
    void writeRawBreak(char32_t br) {
        utf8::append(out_, br);
        startLine();
    }
    void writeLineBreak() {
        out_ += lineBreak_;
        startLine();
    }
    void startLine() {
        whitespace_ = true;
        indention_ = true;
        column_ = 0;
    }
    void writeIndent() {
        if (!indention_ || column_ > indent_ || (column_ == indent_ && !whitespace_))
            writeLineBreak();
        if (column_ < indent_) {
            whitespace_ = true;
            out_.append(indent_ - column_, ' ');
            column_ = indent_;
        }
    }
    void writeIndicator(std::string_view indicator, bool needWhitespace, bool whitespace = false,
                        bool indention = false) {
        if (!whitespace_ && needWhitespace)
            write(" ");
        write(indicator);
        whitespace_ = whitespace;
        indention_ = indention_ && indention;
    }
    // Line breaks inside a quoted string: a lone LF would fold into a space,
    // so LFs are written one more time than they occur.
    void writeBreaks(std::u32string_view breaks) {
        if (breaks.front() == U'\n')
            writeLineBreak();
        for (const char32_t br : breaks) {
            if (br == U'\n')
                writeLineBreak();
            else
                writeRawBreak(br);
        }
        writeIndent();
    }

    void plain(std::u32string_view text) {
        if (text.empty())
            return;
        if (!whitespace_)
            write(" ");
        whitespace_ = false;
        indention_ = false;
        bool spaces = false;
        std::size_t start = 0;
        for (std::size_t end = 0; end <= text.size(); ++end) {
            const char32_t ch = end < text.size() ? text[end] : 0;
            const bool atEnd = end == text.size();
            if (spaces) {
                if (atEnd || ch != U' ') {
                    // Fold at a single space once the line is past the width.
                    if (start + 1 == end && column_ > kBestWidth) {
                        writeIndent();
                        whitespace_ = false;
                        indention_ = false;
                    } else {
                        write(text.substr(start, end - start));
                    }
                    start = end;
                }
            } else if (atEnd || ch == U' ') {
                write(text.substr(start, end - start));
                start = end;
            }
            if (!atEnd)
                spaces = ch == U' ';
        }
    }

    void singleQuoted(std::u32string_view text) {
        writeIndicator("'", true);
        bool spaces = false;
        bool breaks = false;
        std::size_t start = 0;
        for (std::size_t end = 0; end <= text.size(); ++end) {
            const bool atEnd = end == text.size();
            const char32_t ch = atEnd ? 0 : text[end];
            if (spaces) {
                if (atEnd || ch != U' ') {
                    if (start + 1 == end && column_ > kBestWidth && start != 0 &&
                        end != text.size()) {
                        writeIndent();
                    } else {
                        write(text.substr(start, end - start));
                    }
                    start = end;
                }
            } else if (breaks) {
                if (atEnd || !isBreak(ch)) {
                    writeBreaks(text.substr(start, end - start));
                    start = end;
                }
            } else if (atEnd || ch == U' ' || isBreak(ch) || ch == U'\'') {
                if (start < end) {
                    write(text.substr(start, end - start));
                    start = end;
                }
            }
            if (ch == U'\'') {
                write("''");
                start = end + 1;
            }
            if (!atEnd) {
                spaces = ch == U' ';
                breaks = isBreak(ch);
            }
        }
        writeIndicator("'", false);
    }

    void doubleQuoted(std::u32string_view text) {
        writeIndicator("\"", true);
        std::size_t start = 0;
        for (std::size_t end = 0; end <= text.size(); ++end) {
            const bool atEnd = end == text.size();
            const char32_t ch = atEnd ? 0 : text[end];
            if (atEnd || escapedInDoubleQuotes(ch)) {
                if (start < end) {
                    write(text.substr(start, end - start));
                    start = end;
                }
                if (!atEnd) {
                    write(escape(ch));
                    start = end + 1;
                }
            }
            // Fold long lines with an escaped line break; an escaped space
            // keeps a space that starts the next line.
            // (After an escape `start` is one past `end`: the width test then
            // counts one character less, as PyYAML's emitter does, so that
            // the output matches it.)
            const auto pending = static_cast<long long>(end) - static_cast<long long>(start);
            if (end > 0 && end + 1 < text.size() && (ch == U' ' || start >= end) &&
                static_cast<long long>(column_) + pending > static_cast<long long>(kBestWidth)) {
                if (start < end) {
                    write(text.substr(start, end - start));
                    start = end;
                }
                write("\\");
                writeIndent();
                whitespace_ = false;
                indention_ = false;
                if (text[start] == U' ')
                    write("\\");
            }
        }
        writeIndicator("\"", false);
    }

    static std::string escape(char32_t c) {
        switch (c) {
        case 0x00:
            return "\\0";
        case 0x07:
            return "\\a";
        case 0x08:
            return "\\b";
        case 0x09:
            return "\\t";
        case 0x0A:
            return "\\n";
        case 0x0B:
            return "\\v";
        case 0x0C:
            return "\\f";
        case 0x0D:
            return "\\r";
        case 0x1B:
            return "\\e";
        case U'"':
            return "\\\"";
        case U'\\':
            return "\\\\";
        case 0x85:
            return "\\N";
        case 0xA0:
            return "\\_";
        case 0x2028:
            return "\\L";
        case 0x2029:
            return "\\P";
        default:
            break;
        }
        char buffer[12];
        if (c <= 0xFF)
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
        else if (c <= 0xFFFF)
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
        else
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(c));
        return buffer;
    }

    std::string out_;
    std::string_view lineBreak_;
    std::size_t column_ = 0;
    std::size_t indent_ = 0;
    bool whitespace_ = true;
    bool indention_ = true;
};

} // namespace

std::string writeRecord(const Record& record, LineEnding lineEnding) {
    Emitter emitter(lineEnding);
    emitter.record(record);
    return emitter.take();
}

} // namespace kestrune::yaml
