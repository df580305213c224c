#include "text_forms.h"

namespace kestrune {

using yaml::NodeKind;

Expected<std::string, NoTextForm> textForm(const yaml::Node& value, TextForm form) {
    switch (value.kind()) {
    case NodeKind::String:
    case NodeKind::Integer:
    case NodeKind::Float:
    case NodeKind::Timestamp:
        return value.text();
    case NodeKind::Boolean:
        if (form == TextForm::Choice)
            return std::string(value.isTrue() ? "True" : "False");
        return std::string(value.isTrue() ? "1" : "0");
    case NodeKind::Null:
        if (form == TextForm::TemplateBox)
            return Failure{NoTextForm{NodeKind::Null}};
        return std::string("None");
    case NodeKind::Sequence:
    case NodeKind::Mapping:
        break;
    }
    return Failure{NoTextForm{value.kind()}};
}

} // namespace kestrune
