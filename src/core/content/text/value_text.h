#pragma once

#include "expected.h"
#include "yaml_value.h"

#include <string>
#include <string_view>

namespace kestrune {

// How a loaded value becomes the text of a widget.
enum class TextForm {
    Field,       // inp1, inp2, inp4, inp5: a boolean as "1" or "0", null as "None"
    TemplateBox, // cbb5, cbb6: as Field, but null stops the load
    Choice,      // cbb7, cbb9 and the flags: a boolean as "True" or "False", null as "None"
};

// Why a value has no text form: null in a template box, or a sequence or a
// mapping where a single value belongs.
struct NoTextForm {
    yaml::ValueKind kind;
};

// Strings unchanged; integers as their decimal digits; floats and timestamps
// as written in the file.
Expected<std::string, NoTextForm> textForm(const yaml::Value& value, TextForm form);
// The same text, in the value's own bytes or a literal.
Expected<std::string_view, NoTextForm> textFormView(const yaml::Value& value, TextForm form);

} // namespace kestrune
