#include "yaml_writer.h"

#include "utf8.h"
#include "yaml11_resolver.h"
#include "yaml_comments.h"
#include "yaml_key_order.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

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

enum class Style { Plain, SingleQuoted, DoubleQuoted };

// What a scalar's text allows, as a block-style writer sees it.
struct Analysis {
    bool empty = false;
    bool multiline = false;
    bool allowPlain = true;
    bool allowSingle = true;
};

Analysis analyze(std::string_view utf8Text, std::u32string_view s) {
    Analysis result;
    if (s.empty()) {
        result.empty = true;
        return result;
    }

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

    result.multiline = lineBreaks;
    if (leadingSpace || leadingBreak || trailingSpace || trailingBreak)
        result.allowPlain = false;
    if (breakSpace)
        result.allowPlain = result.allowSingle = false;
    if (spaceBreak || special)
        result.allowPlain = result.allowSingle = false;
    if (lineBreaks || blockIndicators)
        result.allowPlain = false;
    return result;
}

// `implicit`: the plain form reads back as this scalar. A simple key holds
// neither an empty plain scalar nor a line break.
Style chooseStyle(const Analysis& analysis, bool implicit, bool simpleKey) {
    if (implicit && !(simpleKey && (analysis.empty || analysis.multiline)) && analysis.allowPlain)
        return Style::Plain;
    if (analysis.allowSingle && !(simpleKey && analysis.multiline))
        return Style::SingleQuoted;
    return Style::DoubleQuoted;
}

// Keys longer than this, and keys holding a line break, are written as
// "? key" with ": value" on the line below.
constexpr std::size_t kMaxSimpleKeyLength = 128;

// Where a node stands, which decides its indentation and style.
struct Context {
    bool root = false;
    bool mapping = false;
    bool simpleKey = false;
};

// A scalar as it will be written: its text, whether its plain form reads
// back as the same scalar, and its tag, written only where it does not.
struct PreparedScalar {
    std::string_view utf8;
    // A word of ASCII letters, digits, '_', '-' and '.' that starts with a
    // letter, digit or '_': nothing in it needs quoting, escaping or folding,
    // so it is written as its bytes and `text` stays empty.
    bool word = false;
    std::u32string_view text; // valid until the next scalar is prepared
    Analysis analysis;
    bool implicit = true;
    std::string_view tag;

    std::size_t length() const { return word ? utf8.size() : text.size(); }
};

bool isWord(std::string_view text) {
    const auto wordByte = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    if (text.empty() || !wordByte(text.front()))
        return false;
    for (const char c : text.substr(1))
        if (!wordByte(c) && c != '-' && c != '.')
            return false;
    return true;
}

std::string_view tagOf(ValueKind kind) {
    switch (kind) {
    case ValueKind::String:
        return "!!str";
    case ValueKind::Boolean:
        return "!!bool";
    case ValueKind::Integer:
        return "!!int";
    case ValueKind::Float:
        return "!!float";
    case ValueKind::Null:
        return "!!null";
    case ValueKind::Timestamp:
        return "!!timestamp";
    case ValueKind::Sequence:
        return "!!seq";
    case ValueKind::Mapping:
        return "!!map";
    }
    return {};
}

class Emitter {
public:
    Emitter(LineEnding lineEnding, const WriteLimits& limits, const Comments* comments)
        : lineBreak_(lineEnding == LineEnding::CrLf ? "\r\n" : "\n"), limits_(limits) {
        if (comments != nullptr && !comments->empty()) {
            comments_ = comments;
            commentDone_.assign(comments->texts().size(), false);
        }
    }

    bool document(const Value& root) {
        const Comments::Placed* own = comments_ ? &comments_->document() : nullptr;
        if (own != nullptr) {
            // A file of comments only stays one.
            if (root.kind() == ValueKind::Null && root.identity() == nullptr) {
                writeRemainingComments();
                return true;
            }
            const std::size_t before = out_.size();
            writeOwnLines(own->before);
            if (isBlock(root))
                writeOwnLines(own->trailing);
            if (out_.size() != before) {
                // The heading stays set off from what follows.
                writeLineBreak();
                writeLineBreak();
            }
        }
        if (!node(root, Context{true, false, false}))
            return false;
        if (own != nullptr)
            writeTrailing(own->trailing);
        indent_.reset();
        writeIndent(); // the final line break
        // A plain scalar at the root could run on into whatever follows it.
        if (openEnded_) {
            writeIndicator("...", true);
            writeIndent();
        }
        if (comments_)
            writeRemainingComments();
        return true;
    }

    std::string take() { return std::move(out_); }
    WriteError error() const { return error_; }

private:
    // One step of the way down to the value being written, for messages.
    struct Step {
        const Value* key = nullptr; // within a mapping
        std::size_t item = 0;       // within a sequence, from 0
    };

    bool node(const Value& value, Context context) {
        if (++written_ > limits_.maxValues || out_.size() > limits_.maxBytes)
            return fail(WriteError::Kind::TooLarge);
        switch (value.kind()) {
        case ValueKind::Sequence:
            return sequence(value, context);
        case ValueKind::Mapping:
            return mapping(value, context);
        default:
            return scalar(value, context);
        }
    }

    bool sequence(const Value& value, Context context) {
        const auto items = value.items();
        if (items.empty())
            return emptyCollection("[", "]");
        const std::optional<std::size_t> saved = indent_;
        // A sequence under a mapping key stays at the key's indentation.
        increaseIndent(false, context.mapping && !indention_);
        path_.emplace_back();
        for (std::size_t i = 0; i < items.size(); ++i) {
            path_.back().item = i;
            const Comments::Placed* placed = commentsOf(items[i]);
            const bool block = placed != nullptr && isBlock(items[i]);
            if (placed != nullptr) {
                writeOwnLines(placed->before);
                if (block) // a comment after "- " would go with the previous item
                    writeOwnLines(placed->trailing);
            }
            writeIndent();
            writeIndicator("-", true, false, true);
            if (!node(items[i], Context{}))
                return false;
            if (placed != nullptr) {
                writeTrailing(placed->trailing);
                writeOwnLinesAt(placed->after, *indent_ + (block ? kBestIndent : 0));
            }
        }
        path_.pop_back();
        indent_ = saved;
        return true;
    }

    bool mapping(const Value& value, Context) {
        if (value.entryCount() == 0)
            return emptyCollection("{", "}");
        const std::vector<std::size_t> order = writtenKeyOrder(value);
        const std::optional<std::size_t> saved = indent_;
        increaseIndent(false, false);
        path_.emplace_back();
        for (const std::size_t entry : order) {
            const Value& key = value.key(entry);
            path_.back().key = &key;
            const Comments::Placed* placed = commentsOf(key);
            if (placed != nullptr)
                writeOwnLines(placed->before);
            writeIndent();
            PreparedScalar prepared;
            if (!prepare(key, prepared))
                return false;
            if (isSimpleKey(prepared)) {
                if (!scalar(prepared, Context{false, true, true}))
                    return false;
                writeIndicator(":", false);
            } else {
                writeIndicator("?", true, false, true);
                if (!scalar(prepared, Context{false, true, false}))
                    return false;
                // After ": " a comment would read as one above the value.
                if (placed != nullptr)
                    writeTrailing(placed->trailing);
                writeIndent();
                writeIndicator(":", true, false, true);
            }
            const Value& item = value.value(entry);
            // After the key when the value starts on the next line.
            if (placed != nullptr && isBlock(item))
                writeTrailing(placed->trailing);
            if (!node(item, Context{false, true, false}))
                return false;
            if (placed != nullptr) {
                writeTrailing(placed->trailing);
                // Indented past the key, below a value on its line as below a
                // sequence, so that they read back as its own.
                writeOwnLinesAt(placed->after, *indent_ + kBestIndent);
            }
        }
        path_.pop_back();
        indent_ = saved;
        return true;
    }

    static bool isBlock(const Value& value) {
        return !value.items().empty() || value.entryCount() > 0;
    }

    const Comments::Placed* commentsOf(const Value& node) const {
        return comments_ ? comments_->find(node) : nullptr;
    }

    // Comments on lines of their own at the current indentation, each once.
    // On a line that holds only "- ", "? " or ": " so far, they go above it:
    // there they would read as following the node before.
    void writeOwnLines(const std::vector<std::uint32_t>& indices) {
        for (const std::uint32_t index : indices) {
            if (commentDone_[index])
                continue;
            commentDone_[index] = true;
            const std::string& text = comments_->texts()[index];
            const std::string_view line = std::string_view(out_).substr(lineStart_);
            // (What stands on a line that is still in its indentation is
            // indicators.)
            if (indention_ && line.find_first_not_of(' ') != std::string_view::npos) {
                std::string above(line.find_first_not_of(' '), ' ');
                above.append(text).append(lineBreak_);
                out_.insert(lineStart_, above);
                lineStart_ += above.size();
                continue;
            }
            writeIndent();
            write(text);
            whitespace_ = false;
            indention_ = false;
        }
    }
    void writeOwnLinesAt(const std::vector<std::uint32_t>& indices, std::size_t indent) {
        if (indices.empty())
            return;
        const std::optional<std::size_t> saved = indent_;
        indent_ = indent;
        writeOwnLines(indices);
        indent_ = saved;
    }
    // Comments at the end of the current line, each once.
    void writeTrailing(const std::vector<std::uint32_t>& indices) {
        for (const std::uint32_t index : indices) {
            if (commentDone_[index])
                continue;
            commentDone_[index] = true;
            write(" ");
            write(comments_->texts()[index]);
            whitespace_ = false;
            indention_ = false;
        }
    }
    // At the end: the document's closing comments, and any whose node was
    // not written, each as indented as it was (there, that reads back as the
    // same place).
    void writeRemainingComments() {
        for (std::uint32_t index = 0; index < commentDone_.size(); ++index) {
            if (commentDone_[index])
                continue;
            commentDone_[index] = true;
            const std::uint32_t column = comments_->column(index);
            out_.append(column, ' ');
            column_ += column;
            write(comments_->texts()[index]);
            writeLineBreak();
        }
    }

    bool emptyCollection(std::string_view open, std::string_view close) {
        writeIndicator(open, true, true);
        writeIndicator(close, false);
        return true;
    }

    // The key's tag counts towards the length whether it is written or not,
    // as PyYAML counts it.
    static bool isSimpleKey(const PreparedScalar& key) {
        const std::size_t length = key.length() + key.tag.size();
        return length < kMaxSimpleKeyLength && !key.analysis.empty && !key.analysis.multiline;
    }

    static std::string_view writtenText(const Value& scalar) {
        return scalar.kind() == ValueKind::Null ? std::string_view("null") : scalar.text();
    }

    bool prepare(const Value& value, PreparedScalar& prepared) {
        const std::string_view text = writtenText(value);
        prepared.utf8 = text;
        prepared.word = isWord(text);
        if (!prepared.word) {
            if (!utf8::decodeValid(text, decoded_))
                return fail(WriteError::Kind::NotUtf8);
            prepared.text = decoded_;
            prepared.analysis = analyze(text, prepared.text);
        }
        prepared.tag = tagOf(value.kind());
        switch (value.kind()) {
        case ValueKind::String:
            prepared.implicit = plainReadsAsString(text);
            break;
        case ValueKind::Float:
            // A float or a timestamp keeps the text it had in its file; one
            // whose text would read back as something else carries its tag.
            prepared.implicit = resolvePlain(text) == ScalarType::Float;
            break;
        case ValueKind::Timestamp:
            prepared.implicit = resolvePlain(text) == ScalarType::Timestamp;
            break;
        default:
            break;
        }
        return true;
    }

    bool scalar(const Value& value, Context context) {
        PreparedScalar prepared;
        return prepare(value, prepared) && scalar(prepared, context);
    }

    bool scalar(const PreparedScalar& prepared, Context context) {
        const std::optional<std::size_t> saved = indent_;
        increaseIndent(true, false);
        const Style style = chooseStyle(prepared.analysis, prepared.implicit, context.simpleKey);
        // Quoted, a scalar reads back as a string: any other kind is tagged.
        if (style != Style::Plain && prepared.tag != tagOf(ValueKind::String))
            writeIndicator(prepared.tag, true);
        const bool split = !context.simpleKey;
        switch (style) {
        case Style::Plain:
            if (context.root)
                openEnded_ = true;
            if (prepared.word)
                plainWord(prepared.utf8);
            else
                plain(prepared.text, split);
            break;
        case Style::SingleQuoted:
            if (prepared.word)
                quotedWord(prepared.utf8);
            else
                singleQuoted(prepared.text, split);
            break;
        case Style::DoubleQuoted:
            doubleQuoted(prepared.text, split);
            break;
        }
        indent_ = saved;
        return true;
    }

    void increaseIndent(bool flow, bool indentless) {
        if (!indent_)
            indent_ = flow ? kBestIndent : 0;
        else if (!indentless)
            *indent_ += kBestIndent;
    }

    bool fail(WriteError::Kind kind) {
        std::string where;
        for (const Step& step : path_) {
            if (step.key != nullptr) {
                if (!where.empty())
                    where += '.';
                where += utf8::isValid(step.key->text()) ? step.key->text() : "?";
            } else {
                where.append(1, '[').append(std::to_string(step.item + 1)).append(1, ']');
            }
        }
        error_ = WriteError{kind, std::move(where)};
        return false;
    }

    void write(std::string_view utf8Text) {
        out_ += utf8Text;
        column_ += utf8::codePointCount(utf8Text);
    }
    void write(std::u32string_view text) {
        for (const char32_t c : text) {
            if (c < 0x80)
                out_.push_back(static_cast<char>(c));
            else
                utf8::append(out_, c);
        }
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
        lineStart_ = out_.size();
        whitespace_ = true;
        indention_ = true;
        column_ = 0;
    }
    void writeIndent() {
        const std::size_t indent = indent_.value_or(0);
        if (!indention_ || column_ > indent || (column_ == indent && !whitespace_))
            writeLineBreak();
        if (column_ < indent) {
            whitespace_ = true;
            out_.append(indent - column_, ' ');
            column_ = indent;
        }
    }
    void writeIndicator(std::string_view indicator, bool needWhitespace, bool whitespace = false,
                        bool indention = false) {
        if (!whitespace_ && needWhitespace)
            write(" ");
        write(indicator);
        whitespace_ = whitespace;
        indention_ = indention_ && indention;
        openEnded_ = false;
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

    void plain(std::u32string_view text, bool split) {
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
                    if (start + 1 == end && column_ > kBestWidth && split) {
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

    // What plain() and singleQuoted() write for a text without spaces,
    // breaks or quotes.
    void plainWord(std::string_view word) {
        if (!whitespace_)
            write(" ");
        whitespace_ = false;
        indention_ = false;
        write(word);
    }
    void quotedWord(std::string_view word) {
        writeIndicator("'", true);
        write(word);
        writeIndicator("'", false);
    }

    void singleQuoted(std::u32string_view text, bool split) {
        writeIndicator("'", true);
        bool spaces = false;
        bool breaks = false;
        std::size_t start = 0;
        for (std::size_t end = 0; end <= text.size(); ++end) {
            const bool atEnd = end == text.size();
            const char32_t ch = atEnd ? 0 : text[end];
            if (spaces) {
                if (atEnd || ch != U' ') {
                    if (start + 1 == end && column_ > kBestWidth && split && start != 0 &&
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

    void doubleQuoted(std::u32string_view text, bool split) {
        writeIndicator("\"", true);
        std::size_t start = 0;
        // A fold before a space writes the backslash of its escape, "\ ";
        // the space itself must follow, not a second fold: past column 80 in
        // the indentation alone, PyYAML's emitter folds again there and
        // writes "\\", which reads back as a backslash.
        std::optional<std::size_t> escapedSpace;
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
            if (split && end > 0 && end + 1 < text.size() && (ch == U' ' || start >= end) &&
                escapedSpace != end &&
                static_cast<long long>(column_) + pending > static_cast<long long>(kBestWidth)) {
                if (start < end) {
                    write(text.substr(start, end - start));
                    start = end;
                }
                write("\\");
                writeIndent();
                whitespace_ = false;
                indention_ = false;
                if (text[start] == U' ') {
                    write("\\");
                    escapedSpace = start;
                }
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
    WriteLimits limits_;
    std::optional<std::size_t> indent_; // none until the root collection sets it
    std::vector<Step> path_;
    std::u32string decoded_;
    std::size_t written_ = 0;
    WriteError error_{WriteError::Kind::NotUtf8, {}};
    bool openEnded_ = false;
    bool whitespace_ = true;
    bool indention_ = true;
    const Comments* comments_ = nullptr; // none when there are no comments to write
    std::vector<bool> commentDone_;
    std::size_t lineStart_ = 0; // where the current line starts in out_
};

} // namespace

LineEnding lineEndingOf(std::string_view text, LineEnding otherwise) {
    const std::size_t feed = text.find('\n');
    if (feed == std::string_view::npos)
        return otherwise;
    return feed > 0 && text[feed - 1] == '\r' ? LineEnding::CrLf : LineEnding::Lf;
}

Expected<std::string, WriteError> writeDocument(const Value& root, LineEnding lineEnding,
                                                const WriteLimits& limits) {
    return writeDocument(root, nullptr, lineEnding, limits);
}

Expected<std::string, WriteError> writeDocument(const Value& root, const Comments* comments,
                                                LineEnding lineEnding, const WriteLimits& limits) {
    Emitter emitter(lineEnding, limits, comments);
    if (!emitter.document(root))
        return Failure{emitter.error()};
    return emitter.take();
}

Expected<std::string, WriteError> writeDocument(const Document& document, LineEnding lineEnding,
                                                const WriteLimits& limits) {
    return writeDocument(document.root(), document.comments(), lineEnding, limits);
}

} // namespace kestrune::yaml
