#include "growing_name_list.h"

#include "name_sort.h"

#include <algorithm>

namespace kestrune {

GrowingNameList::GrowingNameList(const NameList& atStart, std::string_view head)
    : start_(&atStart), extraHead_(!head.empty() && (atStart.empty() || atStart.front() != head)),
      head_(head), sortedFrom_(!head.empty() && !extraHead_ ? 1 : 0) {}

const std::string& GrowingNameList::at(std::size_t row) const {
    if (extraHead_) {
        if (row == 0)
            return head_;
        --row;
    }
    for (std::size_t k = 0; k < added_.size(); ++k) {
        const std::size_t addedRow = added_[k].before + k;
        if (row < addedRow)
            return (*start_)[row - k];
        if (row == addedRow)
            return added_[k].name;
    }
    return (*start_)[row - added_.size()];
}

bool GrowingNameList::contains(std::string_view name) const {
    if (extraHead_ && name == head_)
        return true;
    for (std::size_t i = 0; i < sortedFrom_; ++i)
        if ((*start_)[i] == name)
            return true;
    const std::size_t place = startPlace(name);
    if (place < start_->size() && (*start_)[place] == name)
        return true;
    return std::any_of(added_.begin(), added_.end(),
                       [&](const Added& added) { return added.name == name; });
}

std::size_t GrowingNameList::startPlace(std::string_view name) const {
    const auto sorted = start_->begin() + static_cast<std::ptrdiff_t>(sortedFrom_);
    return static_cast<std::size_t>(std::lower_bound(sorted, start_->end(), name,
                                                     [](const std::string& a, std::string_view b) {
                                                         return catalogueOrder(a, b);
                                                     }) -
                                    start_->begin());
}

std::optional<std::size_t> GrowingNameList::placeFor(std::string_view name) const {
    if (contains(name))
        return std::nullopt;
    const std::size_t before = startPlace(name);
    const auto place = std::find_if(added_.begin(), added_.end(), [&](const Added& added) {
        return added.before > before ||
               (added.before == before && catalogueOrder(name, added.name));
    });
    return (extraHead_ ? 1 : 0) + before + static_cast<std::size_t>(place - added_.begin());
}

void GrowingNameList::add(std::string_view name) {
    const auto row = placeFor(name);
    if (!row)
        return;
    const std::size_t before = startPlace(name);
    const std::size_t k = *row - (extraHead_ ? 1 : 0) - before;
    added_.insert(added_.begin() + static_cast<std::ptrdiff_t>(k),
                  Added{before, std::string(name)});
}

} // namespace kestrune
