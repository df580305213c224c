#include "form_texts.h"

namespace kestrune {

void applyChanges(FormTexts& form, const std::vector<WidgetChange>& changes) {
    for (const WidgetChange& change : changes)
        form.at(change.field) = change.text;
}

} // namespace kestrune
