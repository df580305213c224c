#pragma once

#include "content_catalogue.h"
#include "yaml_reader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The widgets of the equipment form that a load fills.
enum class FormWidget {
    inp1,  // equipment name
    inp2,  // item type
    inp4,  // equipment type
    inp5,  // required level
    cbb2,  // can be reforged
    cbb3,  // can be strengthened
    cbb4,  // can be drilled
    cbb5,  // equipment template
    cbb6,  // unappraised template
    cbb7,  // required class
    cbb8,  // fixed entry
    cbb9,  // random entry
    text1, // description
};

// One widget's new content. A drop-down box is either set to a position of
// its choice list (`choice`, with that choice's text) or given a text.
struct WidgetChange {
    FormWidget widget;
    std::string text;
    std::optional<std::size_t> choice;
    bool operator==(const WidgetChange&) const = default;
};

// Why a load stopped before the last widget.
struct LoadStop {
    enum class Reason {
        ReadFailed,      // the file could not be read or parsed: `readError`
        RootNotMapping,  // the document is not a mapping
        MissingKey,      // `key` is absent
        NotMapping,      // `key` holds no mapping where one belongs
        NullValue,       // `key` is null where a template name belongs
        NotText,         // `key` holds a sequence or mapping where a single value belongs
        BadFlag,         // `key`'s text (`detail`) is neither true nor false
        UnknownBasic,    // `key`'s value (`detail`) is not a listed basic entry
        BadIntroduce,    // "introduce" is a number, a boolean, null or a timestamp
        IntroduceItem,   // element `index` (from 1) of "introduce" is not a string
        EmptyChoiceList, // defaults: the box `widget` has no choices
    };
    explicit LoadStop(Reason why) : reason(why) {}

    Reason reason;
    std::string key;    // dotted: "gem.driller"
    std::string detail; // the offending text, or the kind of the value
    std::size_t index = 0;
    FormWidget widget = FormWidget::inp1;
    std::optional<yaml::ReadError> readError;
};

struct EquipmentLoad {
    bool applies = false;              // false: the name is not in the equipment list
    bool defaults = false;             // the new-equipment defaults rather than a file
    std::vector<WidgetChange> changes; // to apply in order, also when the load stopped
    std::optional<LoadStop> stop;
    std::optional<yaml::Document> document; // the document read (`reader1`)
};

// The choice list of the three flag boxes.
inline const std::vector<std::string>& can() {
    static const std::vector<std::string> choices = {"true", "false"};
    return choices;
}

// What picking `mainFile` from the main-file list does to the form (`reador1`):
// the new-equipment defaults for "新建装备", otherwise the file's values, in
// the form's fill order, up to the first value that cannot be shown.
EquipmentLoad loadEquipment(std::string_view mainFile, const ContentCatalogue& catalogue);

// The same for an already read document.
EquipmentLoad fillFromDocument(yaml::Document document, const ContentCatalogue& catalogue);

// Applies a load's changes to the form's texts, as the window applies them
// to its widgets.
struct EquipmentFormTexts;
void applyChanges(EquipmentFormTexts& form, const std::vector<WidgetChange>& changes);

// The description box after inserting each element followed by a line break
// at the start of line k, k = 1, 2, ...: an element that holds a line break
// moves the next element between its lines.
std::string descriptionText(const std::vector<std::string>& elements);

} // namespace kestrune
