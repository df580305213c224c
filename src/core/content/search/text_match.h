#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A text searched for in a module's values and keys, as the search finds it:
// the letters A to Z in either case, every other character exactly as typed;
// optionally with the game's § codes left out of the text and of what it is
// looked for in, so that "红宝石" finds "§c红§l宝石".
namespace kestrune {

// The text without its § codes: a "§" and the code after it (as
// colour_codes.h has them) go; a "§" that no code follows stays, as the
// game shows it.
std::string withoutColourCodes(std::string_view text);

class TextMatch {
public:
    TextMatch(std::string_view text, bool ignoreColourCodes);

    // Nothing to look for: the text was empty, or codes only.
    bool empty() const { return folded_.empty(); }

    // Where the text first stands in `text`, as the byte offset in `text`
    // as given (its codes included); npos when it is not there.
    std::size_t find(std::string_view text) const;

    // Whether a file of these bytes may hold a value or key in which find()
    // finds the text, decided from the bytes alone: false only when none can.
    // `scratch` is a buffer kept between calls.
    bool mayHold(std::string_view bytes, std::string& scratch) const;

private:
    std::string folded_; // the text, codes left out where ignored, A to Z lowered
    bool ignoreCodes_;
    // The parts of the text that a file spells as they are, whatever the
    // scalar's style: the text split at white space and at "'".
    std::vector<std::string> pieces_;
    bool piecesHaveLetters_ = false;
    bool likeBoolean_ = false; // within "true" or "false", which "yes" and "on" read as
    bool likeInteger_ = false; // within decimal digits, which "0x1F" and "1_000" read as
};

} // namespace kestrune
