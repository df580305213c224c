#include "record_kind.h"

#include <cassert>

namespace kestrune {

const std::vector<std::string>& flagChoices() {
    static const std::vector<std::string> choices = {"true", "false"};
    return choices;
}

std::size_t RecordKind::fileBox() const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].type == WidgetType::FileBox)
            return i;
    assert(false && "a record kind has a file box");
    return 0;
}

} // namespace kestrune
