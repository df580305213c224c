#include "text_match.h"

#include "ascii_case.h"
#include "name_filter.h"

#include <algorithm>
#include <array>

namespace kestrune {

namespace {

constexpr std::string_view kSection = "§";
constexpr std::size_t npos = std::string_view::npos;

// The characters that make a code after "§", either case (colour_codes.h).
bool isCode(char c) {
    const char lower = asciiLower(c);
    return (lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f') ||
           (lower >= 'k' && lower <= 'o') || lower == 'r';
}

bool isLetter(char c) {
    return asciiLower(c) >= 'a' && asciiLower(c) <= 'z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isWordByte(char c) {
    return isLetter(c) || isDigit(c);
}

// The text without its codes, and for each byte kept where it stood.
void stripCodes(std::string_view text, std::string& out, std::vector<std::size_t>* from) {
    out.clear();
    if (from != nullptr)
        from->clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t sign = text.find(kSection, at);
        const std::size_t end = sign == npos ? text.size() : sign;
        out.append(text.substr(at, end - at));
        if (from != nullptr)
            for (std::size_t i = at; i < end; ++i)
                from->push_back(i);
        if (sign == npos)
            break;
        const std::size_t next = sign + kSection.size();
        if (next < text.size() && isCode(text[next])) {
            at = next + 1;
        } else {
            // What follows may be a code itself ("§§c").
            out.append(kSection);
            if (from != nullptr)
                for (std::size_t i = sign; i < next; ++i)
                    from->push_back(i);
            at = next;
        }
    }
}

// The breaks and blanks at which a scalar's lines are folded or trimmed:
// space, tab, CR, LF, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
std::size_t breakLength(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        return 1;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\xC2\x85"))
        return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
        return 3;
    return 0;
}

// A scalar's text may differ from its bytes at line breaks (folded into a
// space, trimmed) and, in single quotes, at "''" (one quote): the pieces of
// the text between them stand in the file as they are.
std::vector<std::string> piecesOf(std::string_view text) {
    std::vector<std::string> pieces(1);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text[at] == '\'' ? 1 : breakLength(text, at);
        if (length == 0) {
            pieces.back() += text[at++];
            continue;
        }
        if (!pieces.back().empty())
            pieces.emplace_back();
        at += length;
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// Whether the bytes hold a word that reads as a boolean other than
// "true" and "false" (which hold their own text in any case): yes, no, on
// or off, in any case, standing alone. A plain scalar is a whole token of
// the file, and a quoted one (tagged !!bool) stands between quotes.
bool holdsBooleanWord(std::string_view bytes) {
    static constexpr std::array<std::string_view, 4> kWords = {"yes", "no", "on", "off"};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (!isLetter(bytes[at]) || (at > 0 && isWordByte(bytes[at - 1])))
            continue;
        std::size_t end = at;
        while (end < bytes.size() && isWordByte(bytes[end]))
            ++end;
        const std::string word = asciiLowered(bytes.substr(at, end - at));
        if (std::find(kWords.begin(), kWords.end(), word) != kWords.end())
            return true;
        at = end;
    }
    return false;
}

// Whether the bytes hold what may be an integer written other than in its
// decimal digits: "0x" or "0b" (a base), "_" beside a digit, a digit, ":"
// and a digit (base 60), or a leading zero (octal).
bool holdsIntegerForm(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        const char next = at + 1 < bytes.size() ? bytes[at + 1] : '\0';
        const char before = at > 0 ? bytes[at - 1] : '\0';
        if (c == '0' && (asciiLower(next) == 'x' || asciiLower(next) == 'b'))
            return true;
        if (c == '0' && !isDigit(before) && (isDigit(next) || next == '_'))
            return true;
        if (c == '_' && (isDigit(before) || isDigit(next)))
            return true;
        if (c == ':' && isDigit(before) && isDigit(next))
            return true;
    }
    return false;
}

bool within(std::string_view text, std::string_view of) {
    return of.find(text) != npos;
}

} // namespace

std::string withoutColourCodes(std::string_view text) {
    std::string out;
    stripCodes(text, out, nullptr);
    return out;
}

TextMatch::TextMatch(std::string_view text, bool ignoreColourCodes)
    : folded_(asciiLowered(ignoreColourCodes ? withoutColourCodes(text) : std::string(text))),
      ignoreCodes_(ignoreColourCodes), pieces_(piecesOf(folded_)) {
    piecesHaveLetters_ = std::any_of(folded_.begin(), folded_.end(), isLetter);
    likeBoolean_ = !empty() && (within(folded_, "true") || within(folded_, "false"));
    const std::string_view digits =
        folded_.starts_with('-') ? std::string_view(folded_).substr(1) : std::string_view(folded_);
    likeInteger_ = !empty() && std::all_of(digits.begin(), digits.end(), isDigit);
}

std::size_t TextMatch::find(std::string_view text) const {
    if (empty())
        return npos;
    if (!ignoreCodes_ || text.find(kSection) == npos)
        return findIgnoringAsciiCase(text, folded_);
    std::string shown;
    std::vector<std::size_t> from;
    stripCodes(text, shown, &from);
    const std::size_t at = findIgnoringAsciiCase(shown, folded_);
    return at == npos ? npos : from[at];
}

bool TextMatch::mayHold(std::string_view bytes, std::string& scratch) const {
    if (empty())
        return false;
    // In double quotes an escape may spell any character ("\u7ea2", "\n"),
    // or join two lines without a space.
    if (bytes.find('\\') != npos && bytes.find('"') != npos)
        return true;
    // White space alone: a folded line break may make it.
    if (pieces_.empty())
        return true;
    std::string_view haystack = bytes;
    if (ignoreCodes_ && bytes.find(kSection) != npos) {
        stripCodes(bytes, scratch, nullptr);
        haystack = scratch;
    }
    if (piecesHaveLetters_) {
        if (haystack.data() != scratch.data())
            scratch.assign(haystack);
        for (char& c : scratch)
            c = asciiLower(c);
        haystack = scratch;
    }
    const bool spelled = std::all_of(pieces_.begin(), pieces_.end(), [haystack](const auto& piece) {
        return haystack.find(piece) != npos;
    });
    return spelled || (likeBoolean_ && holdsBooleanWord(bytes)) ||
           (likeInteger_ && holdsIntegerForm(bytes));
}

} // namespace kestrune
