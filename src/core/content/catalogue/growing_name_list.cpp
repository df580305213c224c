#include "growing_name_list.h"

#include "file_name_rules.h"
#include "name_sort.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

GrowingNameList::GrowingNameList(const NameList& atStart, std::string_view head)
    : start_(&atStart), extraHead_(false), head_(head), sortedFrom_(0) {
    adopt(atStart);
}

void GrowingNameList::adopt(const NameList& names) {
    start_ = &names;
    extraHead_ = !head_.empty() && (names.empty() || names.front() != head_);
    sortedFrom_ = !head_.empty() && !extraHead_ ? 1 : 0;
    added_.clear();
}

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

std::optional<std::string> GrowingNameList::sameNameIgnoringCase(std::string_view name) const {
    std::vector<const std::string*> candidates;
    if (extraHead_)
        candidates.push_back(&head_);
    for (std::size_t i = 0; i < sortedFrom_ && i < start_->size(); ++i)
        candidates.push_back(&(*start_)[i]);
    const auto [first, end] = rowsFoldingLike(*start_, sortedFrom_, name);
    for (std::size_t i = first; i < end; ++i)
        candidates.push_back(&(*start_)[i]);
    for (const Added& added : added_)
        candidates.push_back(&added.name);
    return kestrune::sameNameIgnoringCase(
        name, candidates.size(),
        [&](std::size_t i) -> const std::string& { return *candidates[i]; });
}

std::size_t GrowingNameList::startPlace(std::string_view name) const {
    const auto sorted = start_->begin() + static_cast<std::ptrdiff_t>(sortedFrom_);
    return static_cast<std::size_t>(std::lower_bound(sorted, start_->end(), name,
                                                     [](const std::string& a, std::string_view b) {
                                                         return catalogueOrder(a, b);
                                                     }) -
                                    start_->begin());
}

std::size_t GrowingNameList::rowFor(std::string_view name) const {
    const std::size_t before = startPlace(name);
    const auto place = std::find_if(added_.begin(), added_.end(), [&](const Added& added) {
        return added.before > before ||
               (added.before == before && catalogueOrder(name, added.name));
    });
    return (extraHead_ ? 1 : 0) + before + static_cast<std::size_t>(place - added_.begin());
}

std::optional<std::size_t> GrowingNameList::placeFor(std::string_view name) const {
    if (contains(name))
        return std::nullopt;
    return rowFor(name);
}

void GrowingNameList::insert(std::string_view name) {
    const std::size_t before = startPlace(name);
    const std::size_t k = rowFor(name) - (extraHead_ ? 1 : 0) - before;
    added_.insert(added_.begin() + static_cast<std::ptrdiff_t>(k),
                  Added{before, std::string(name)});
}

void GrowingNameList::add(std::string_view name) {
    if (!contains(name))
        insert(name);
}

std::optional<std::size_t> GrowingNameList::rowOf(std::string_view name) const {
    const std::size_t head = extraHead_ ? 1 : 0;
    for (std::size_t k = 0; k < added_.size(); ++k)
        if (added_[k].name == name)
            return head + added_[k].before + k;
    const std::size_t place = startPlace(name);
    if (place >= start_->size() || (*start_)[place] != name)
        return std::nullopt;
    const auto addedBefore = std::count_if(
        added_.begin(), added_.end(), [&](const Added& added) { return added.before <= place; });
    return head + place + static_cast<std::size_t>(addedBefore);
}

void GrowingNameList::remove(std::string_view name) {
    const auto added = std::find_if(added_.begin(), added_.end(),
                                    [&](const Added& entry) { return entry.name == name; });
    if (added != added_.end()) {
        added_.erase(added);
        return;
    }
    const std::size_t place = startPlace(name);
    if (place >= start_->size() || (*start_)[place] != name)
        return;
    // The catalogue's list stays as read: the first removal takes a copy.
    if (owned_ == nullptr || owned_.use_count() > 1) {
        owned_ = std::make_shared<NameList>(*start_);
        start_ = owned_.get();
    }
    owned_->erase(owned_->begin() + static_cast<std::ptrdiff_t>(place));
    for (Added& entry : added_)
        if (entry.before > place)
            --entry.before;
}

ListingChange GrowingNameList::changeTo(const NameList& listing) const {
    const GrowingNameList next(listing, head_);
    ListingChange change;
    // Both lists are in catalogue order past their head entries: one merge.
    std::size_t row = firstName();
    std::size_t nextRow = next.firstName();
    const std::size_t rows = size();
    const std::size_t nextRows = next.size();
    while (row < rows || nextRow < nextRows) {
        if (nextRow == nextRows) {
            change.removed.push_back(at(row++));
            continue;
        }
        if (row == rows) {
            change.added.push_back(next.at(nextRow++));
            continue;
        }
        const std::string& name = at(row);
        const std::string& nextName = next.at(nextRow);
        if (name == nextName) {
            ++row;
            ++nextRow;
        } else if (catalogueOrder(name, nextName)) {
            change.removed.push_back(name);
            ++row;
        } else {
            change.added.push_back(nextName);
            ++nextRow;
        }
    }
    return change;
}

void GrowingNameList::rebase(NameList listing) {
    owned_ = std::make_shared<NameList>(std::move(listing));
    adopt(*owned_);
}

void GrowingNameList::detach() {
    if (owned_ != nullptr)
        return;
    owned_ = std::make_shared<NameList>(*start_);
    start_ = owned_.get();
}

std::filesystem::path watchPointFor(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::is_directory(at, error))
            return at;
        if (at == at.parent_path())
            break;
    }
    return {};
}

} // namespace kestrune
