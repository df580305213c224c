#include "name_table.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace kestrune {

NameTable::NameTable(const std::vector<std::string>& names, std::size_t first) : names_(&names) {
    const std::size_t count = names.size() > first ? names.size() - first : 0;
    // At most half full, so that a probe seldom goes past its first slot.
    slots_.resize(std::bit_ceil(std::max<std::size_t>(16, 2 * count)));
    mask_ = slots_.size() - 1;
    for (std::size_t row = first; row < names.size(); ++row) {
        const std::size_t hash = std::hash<std::string_view>{}(names[row]);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t at = hash & mask_;
        for (; slots_[at].row != 0; at = (at + 1) & mask_)
            if (slots_[at].tag == tag && names[slots_[at].row - 1] == names[row])
                break;
        if (slots_[at].row == 0)
            slots_[at] = {tag, static_cast<std::uint32_t>(row + 1)};
    }
}

std::optional<std::size_t> NameTable::find(std::string_view name) const {
    if (slots_.empty())
        return std::nullopt;
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask_; slots_[at].row != 0; at = (at + 1) & mask_)
        if (slots_[at].tag == tag && (*names_)[slots_[at].row - 1] == name)
            return slots_[at].row - 1;
    return std::nullopt;
}

} // namespace kestrune
