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

    std::string& at(std::size_t field) { return texts_[field]; }
    const std::string& at(std::size_t field) const { return texts_[field]; }

    // The file box's text: the file name without ".yml".
    const std::string& fileName() const { return texts_[kind_->fileBox()]; }
    std::string& fileName() { return texts_[kind_->fileBox()]; }

private:
    const RecordKind* kind_;
    std::vector<std::string> texts_;
};

} // namespace kestrune
