#include "value_text.h"

namespace kestrune {

using yaml::ValueKind;

Expected<std::string, NoTextForm> textForm(const yaml::Value& value, TextForm form) {
    switch (value.kind()) {
    case ValueKind::String:
    case ValueKind::Integer:
    case ValueKind::Float:
    case ValueKind::Timestamp:
        return std::string(value.text());
    case ValueKind::Boolean:
        if (form == TextForm::Choice)
            return std::string(value.isTrue() ? "True" : "False");
        return std::string(value.isTrue() ? "1" : "0");
    case ValueKind::Null:
        if (form == TextForm::TemplateBox)
            return Failure{NoTextForm{ValueKind::Null}};
        return std::string("None");
    case ValueKind::Sequence:
    case ValueKind::Mapping:
        break;
    }
    return Failure{NoTextForm{value.kind()}};
}

} // namespace kestrune
