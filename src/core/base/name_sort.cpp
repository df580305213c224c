#include "name_sort.h"

#include "ascii_case.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kestrune {

namespace {

unsigned char lowered(char c) {
    return static_cast<unsigned char>(asciiLower(c));
}

struct Entry {
    std::uint64_t key;   // 7 lower-cased bytes past the shared prefix, and a length byte
    std::uint32_t index; // into the names
};

// The key orders names as catalogueOrder does as far as its 7 bytes reach: a name
// that ends early pads with zero bytes, which sort before any byte a name can
// hold, and the last byte (how many of the 7 exist, 8 for "more follow")
// puts a name before its own continuations.
std::uint64_t keyOf(const std::string& name, std::size_t from) {
    std::uint64_t key = 0;
    if (name.size() >= from + 7) {
        // The common case, eight bytes at once: loaded in order, most
        // significant first, and A to Z lowered in every byte together.
        unsigned char bytes[8] = {};
        std::memcpy(bytes, name.data() + from, 7);
        for (const unsigned char byte : bytes)
            key = (key << 8) | byte;
        const std::uint64_t high = 0x8080808080808080u;
        const std::uint64_t ascii = ~key & high;                          // bytes below 0x80
        const std::uint64_t aboveA = (key & ~high) + 0x3F3F3F3F3F3F3F3Fu; // >= 'A'
        const std::uint64_t aboveZ = (key & ~high) + 0x2525252525252525u; // > 'Z'
        key |= (aboveA & ~aboveZ & ascii) >> 2;
        return key | (name.size() > from + 7 ? 8 : 7);
    }
    std::uint64_t present = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        key <<= 8;
        if (from + i < name.size()) {
            key |= lowered(name[from + i]);
            ++present;
        }
    }
    return (key << 8) | present;
}

} // namespace

bool catalogueOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = lowered(a[i]);
        const unsigned char y = lowered(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // the same but for case: the bytes, in code point order, decide
}

void sortNames(std::vector<std::string>& names, std::size_t from) {
    if (names.size() < from + 2)
        return;
    const std::size_t count = names.size() - from;
    std::string* const first = names.data() + from;

    // Names often share a long prefix ("equipment..."): the keys start past it.
    std::size_t shared = first->size();
    for (std::size_t i = 1; i < count; ++i) {
        const std::string& name = first[i];
        if (name.size() >= shared && std::memcmp(name.data(), first->data(), shared) == 0)
            continue; // the same bytes: the same lowered too
        std::size_t same = 0;
        const std::size_t limit = std::min(shared, name.size());
        while (same < limit && lowered(name[same]) == lowered((*first)[same]))
            ++same;
        shared = same;
    }

    // A least-significant-byte radix sort of the keys: eight passes over
    // small entries, whatever the number of names.
    std::vector<Entry> entries(count), scratch(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = {keyOf(first[i], shared), static_cast<std::uint32_t>(i)};
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::uint32_t, 257> place{};
        for (const Entry& entry : entries)
            ++place[((entry.key >> shift) & 0xFF) + 1];
        if (place[((entries.front().key >> shift) & 0xFF) + 1] == count)
            continue; // every key has the same byte here
        for (std::size_t b = 1; b < place.size(); ++b)
            place[b] += place[b - 1];
        for (const Entry& entry : entries)
            scratch[place[(entry.key >> shift) & 0xFF]++] = entry;
        entries.swap(scratch);
    }
    // Names whose keys agree are ordered by the whole name.
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start + 1;
        while (end < count && entries[end].key == entries[start].key)
            ++end;
        if (end - start > 1)
            std::sort(entries.begin() + static_cast<std::ptrdiff_t>(start),
                      entries.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](const Entry& a, const Entry& b) {
                          return catalogueOrder(first[a.index], first[b.index]);
                      });
        start = end;
    }

    // Move each name to its place, following the permutation's cycles.
    constexpr std::uint32_t kPlaced = UINT32_MAX;
    for (std::size_t start = 0; start < count; ++start) {
        if (entries[start].index == kPlaced || entries[start].index == start)
            continue;
        std::string held = std::move(first[start]);
        std::size_t place = start;
        for (;;) {
            const std::size_t source = entries[place].index;
            entries[place].index = kPlaced;
            if (source == start) {
                first[place] = std::move(held);
                break;
            }
            first[place] = std::move(first[source]);
            place = source;
        }
    }
}

} // namespace kestrune
