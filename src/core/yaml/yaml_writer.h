#pragma once

#include "expected.h"
#include "yaml_value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::yaml {

enum class LineEnding { Lf, CrLf };

// CR LF on Windows, LF elsewhere.
constexpr LineEnding platformLineEnding() {
#ifdef _WIN32
    return LineEnding::CrLf;
#else
    return LineEnding::Lf;
#endif
}

// The line ending a text uses, by its first line break: a file rewritten
// keeps its own, so that a module shared between systems does not change
// at every save. `otherwise` for a text without one.
LineEnding lineEndingOf(std::string_view text, LineEnding otherwise = platformLineEnding());

struct WriteError {
    enum class Kind {
        NotUtf8,  // a text is not valid UTF-8; `path` names where it stands
        TooLarge, // more values or bytes than the limits once every alias is written out
    };
    Kind kind;
    std::string path; // the keys and item numbers down to the value, "entry.basic", "lore[2]"
};

struct WriteLimits {
    std::size_t maxValues = 2'000'000;
    std::size_t maxBytes = 256u << 20; // checked before each value
};

// Writes a value as a block-style YAML document: the keys of every mapping
// in the order of writtenKeyOrder() (strings in code point order); nested
// mappings indented by two; a sequence under a key at the key's indentation;
// "[]" and "{}" for empty ones; strings plain where they read back as the
// same string and quoted otherwise; lines folded at single spaces past
// column 80; non-ASCII text as is; no document start marker; a final line
// break. A value shared by several places (an alias in the file it came
// from) is written in full at each of them.
Expected<std::string, WriteError> writeDocument(const Value& root,
                                                LineEnding lineEnding = platformLineEnding(),
                                                const WriteLimits& limits = {});

class Comments;

// The same with comments: each is written beside its node (see Comments), on
// the node's line or on lines of their own at its indentation; a comment
// whose node is not written goes to the end. Without comments the bytes are
// those above.
Expected<std::string, WriteError> writeDocument(const Value& root, const Comments* comments,
                                                LineEnding lineEnding = platformLineEnding(),
                                                const WriteLimits& limits = {});
// A document as read, with its comments.
Expected<std::string, WriteError> writeDocument(const Document& document,
                                                LineEnding lineEnding = platformLineEnding(),
                                                const WriteLimits& limits = {});

} // namespace kestrune::yaml
