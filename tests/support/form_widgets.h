#pragma once

#include "form_texts.h"
#include "form_widgets.h"
#include "record_kind.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// Forms' widgets by their object names, as tests name them.
namespace kestrune::testing {

// The row of the widget named `widget` in the kind's table.
inline std::size_t rowOf(const RecordKind& kind, std::string_view widget) {
    for (std::size_t i = 0; i < kind.fields.size(); ++i)
        if (kind.fields[i].widget == widget)
            return i;
    throw std::invalid_argument("no widget " + std::string(widget));
}

// The text of that widget in a form.
inline std::string& widgetText(FormTexts& form, std::string_view widget) {
    return form.at(rowOf(form.kind(), widget));
}

} // namespace kestrune::testing
