#pragma once

#include "expected.h"
#include "yaml_value.h"

#include <optional>
#include <string>
#include <string_view>

// The YAML 1.1 scalar types: which type an untagged plain scalar resolves to,
// and the building of a scalar's value once its type is known. The reader and
// the writer share this resolver, so that whatever the writer leaves plain
// reads back as the same string.
//
// Resolution follows the YAML 1.1 type repository as the widely used readers
// implement it (PyYAML's resolver): "1e3", "-.5", "+.5", "1.2.3" and "0o17"
// are strings; "y" and "n" are strings; "<<" and "=" are the merge and value
// types.
namespace kestrune::yaml {

enum class ScalarType { String, Boolean, Integer, Float, Null, Timestamp, Merge, Value };

ScalarType resolvePlain(std::string_view text);

// Whether a string written plain would read back as that same string.
inline bool plainReadsAsString(std::string_view text) {
    return resolvePlain(text) == ScalarType::String;
}

// The text a scalar of the given type keeps: a string unchanged; an integer
// as the decimal digits of its value ("-" in front when negative, any size);
// a boolean as "true" or "false"; null as ""; a float or timestamp as
// written. Fails with the reason when the text cannot be built as that type
// ("0x_", the date 2001-13-45, "maybe" as a boolean).
Expected<std::string, std::string> buildScalar(ScalarType type, std::string_view text);

// What buildScalar gives for a plain scalar that resolvePlain resolved as
// `type`, when it is the text itself or a constant: no building, no copy.
// Empty for what must be built (integers in another base or with
// underscores, timestamps) and for strings, which keep their text.
std::optional<std::string_view> plainCanonicalText(ScalarType type, std::string_view text);

// The kind of value a scalar of the type is.
inline ValueKind valueKindOf(ScalarType type) {
    switch (type) {
    case ScalarType::Boolean:
        return ValueKind::Boolean;
    case ScalarType::Integer:
        return ValueKind::Integer;
    case ScalarType::Float:
        return ValueKind::Float;
    case ScalarType::Null:
        return ValueKind::Null;
    case ScalarType::Timestamp:
        return ValueKind::Timestamp;
    default:
        return ValueKind::String;
    }
}

// Integers written in base 2, 8, 16 or 60 with more digits than this are
// refused: their conversion to decimal grows with the square of the length.
inline constexpr std::size_t kMaxConvertedIntegerDigits = 10000;

} // namespace kestrune::yaml
