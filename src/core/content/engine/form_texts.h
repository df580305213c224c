#pragma once

#include "record_kind.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The texts of a form's widgets, as the user left them, one per row of the
// kind's table (empty for the button).
class FormTexts {
public:
    explicit FormTexts(const RecordKind& kind) : kind_(&kind), texts_(kind.fields.size()) {}

    const RecordKind& kind() const { return *kind_; }

    std::string& operator[](std::string_view widget) { return texts_[index(widget)]; }
    const std::string& operator[](std::string_view widget) const { return texts_[index(widget)]; }
    std::string& at(std::size_t field) { return texts_[field]; }
    const std::string& at(std::size_t field) const { return texts_[field]; }

    // The file box's text: the file name without ".yml".
    const std::string& fileName() const { return texts_[kind_->fileBox()]; }
    std::string& fileName() { return texts_[kind_->fileBox()]; }

private:
    std::size_t index(std::string_view widget) const { return *kind_->indexOf(widget); }

    const RecordKind* kind_;
    std::vector<std::string> texts_;
};

// One widget's new content. A drop-down box is either set to a position of
// its choice list (`choice`, with that choice's text) or given a text.
struct WidgetChange {
    std::size_t field; // the row of the kind's table
    std::string text;
    std::optional<std::size_t> choice;
    bool operator==(const WidgetChange&) const = default;
};

// Applies changes to the texts, as the form applies them to its widgets.
void applyChanges(FormTexts& form, const std::vector<WidgetChange>& changes);

} // namespace kestrune
