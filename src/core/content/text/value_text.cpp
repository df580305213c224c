#include "value_text.h"

namespace kestrune {

using yaml::ValueKind;

Expected<std::string, NoTextForm> textForm(const yaml::Value& value, TextForm form) {
    auto text = textFormView(value, form);
    if (!text)
        return Failure{text.error()};
    return std::string(text.value());
}

Expected<std::string_view, NoTextForm> textFormView(const yaml::Value& value, TextForm form) {
    using namespace std::string_view_literals;
    switch (value.kind()) {
    case ValueKind::String:
    case ValueKind::Integer:
    case ValueKind::Float:
    case ValueKind::Timestamp:
        return value.text();
    case ValueKind::Boolean:
        if (form == TextForm::Choice)
            return value.isTrue() ? "True"sv : "False"sv;
        return value.isTrue() ? "1"sv : "0"sv;
    case ValueKind::Null:
        if (form == TextForm::TemplateBox)
            return Failure{NoTextForm{ValueKind::Null}};
        return "None"sv;
    case ValueKind::Sequence:
    case ValueKind::Mapping:
        break;
    }
    return Failure{NoTextForm{value.kind()}};
}

} // namespace kestrune
