#pragma once

#include "yaml_value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrune::yaml {

// A mapping's string keys, for a caller that looks up many of them: a
// lookup probes a small table once or twice, where Value::find compares
// the keys one after another. The mapping must outlive the index.
class KeyIndex {
public:
    explicit KeyIndex(const Value& mapping);

    // What mapping.find(name) gives.
    const Value* find(std::string_view name) const;

private:
    static constexpr std::size_t kSlots = 128; // a power of two
    // A larger mapping is searched by Value::find.
    static constexpr std::size_t kMostEntries = kSlots / 2;

    static std::size_t slotOf(std::string_view name);

    const Value& mapping_;
    bool indexed_ = false;
    std::array<std::uint8_t, kSlots> slots_{}; // an entry + 1; 0 for none
};

} // namespace kestrune::yaml
