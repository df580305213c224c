#include "yaml_key_index.h"

#include <cstring>

namespace kestrune::yaml {

KeyIndex::KeyIndex(const Value& mapping) : mapping_(mapping) {
    const std::size_t entries = mapping.entryCount();
    if (entries > kMostEntries)
        return;
    indexed_ = true;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const Value& key = mapping.key(entry);
        if (!key.isString())
            continue;
        std::size_t slot = slotOf(key.text());
        while (slots_[slot] != 0)
            slot = (slot + 1) & (kSlots - 1);
        slots_[slot] = static_cast<std::uint8_t>(entry + 1);
    }
}

const Value* KeyIndex::find(std::string_view name) const {
    if (!indexed_)
        return mapping_.find(name);
    for (std::size_t slot = slotOf(name); slots_[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
        // Most lookups find their key, and few keys share a slot: the
        // lengths are compared, then the bytes.
        const std::size_t entry = slots_[slot] - 1u;
        const std::string_view key = mapping_.key(entry).text();
        if (key.size() == name.size() && std::memcmp(key.data(), name.data(), name.size()) == 0)
            return &mapping_.value(entry);
    }
    return nullptr;
}

std::size_t KeyIndex::slotOf(std::string_view name) {
    if (name.empty())
        return 0;
    const auto byte = [name](std::size_t at) { return static_cast<unsigned char>(name[at]); };
    return (name.size() * 131 + byte(0) * 31 + byte(name.size() / 2) * 7 + byte(name.size() - 1)) &
           (kSlots - 1);
}

} // namespace kestrune::yaml
