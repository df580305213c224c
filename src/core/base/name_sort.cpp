#include "name_sort.h"

#include "ascii_case.h"

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace kestrune {

namespace {

unsigned char lowered(char c) {
    return static_cast<unsigned char>(asciiLower(c));
}

// After the first pass the names are visited in a shuffled order, each a
// miss of the cache, twice for a name too long to be held in place: asked
// for a few names ahead, the misses overlap instead of waiting in turn.
constexpr std::size_t kAhead = 8;

// An instruction of its own on x86: GCC 12 dropped __builtin_prefetch from
// these loops.
void prefetch(const void* address) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

template <typename Index>
void prefetchAhead(const std::string* names, const Index& indexAt, std::size_t i, std::size_t count,
                   std::size_t from) {
    if (i + 2 * kAhead < count)
        prefetch(&names[indexAt(i + 2 * kAhead)]);
    if (i + kAhead < count) {
        const std::string& name = names[indexAt(i + kAhead)];
        prefetch(name.data() + std::min(from, name.size()));
    }
}

struct Entry {
    std::uint64_t key;   // 7 lower-cased bytes past the shared prefix, and a length
    std::uint32_t index; // into the names
};

std::uint64_t byteSwapped(std::uint64_t word) {
#if defined(__GNUC__)
    return __builtin_bswap64(word);
#else
    std::uint64_t swapped = 0;
    for (int byte = 0; byte < 8; ++byte, word >>= 8)
        swapped = (swapped << 8) | (word & 0xFF);
    return swapped;
#endif
}

// The key orders names as catalogueOrder does as far as its 7 bytes reach: a
// name that ends early pads with zero bytes, which sort before any byte a name
// can hold, and the lowest 4 bits (how many of the 7 exist, 8 for "more
// follow") put a name before its own continuations. The bytes take the 56 bits
// above those: 60 bits in all.
std::uint64_t keyOf(const std::string& name, std::size_t from) {
    std::uint64_t key = 0;
    if (name.size() >= from + 7) {
        // The common case, eight bytes in one load (the eighth is at most the
        // string's terminating zero), most significant first; the eighth
        // dropped, and A to Z lowered in every byte together.
        std::memcpy(&key, name.data() + from, sizeof key);
        if constexpr (std::endian::native == std::endian::little)
            key = byteSwapped(key);
        key &= ~std::uint64_t{0xFF};
        const std::uint64_t high = 0x8080808080808080u;
        const std::uint64_t ascii = ~key & high;                          // bytes below 0x80
        const std::uint64_t aboveA = (key & ~high) + 0x3F3F3F3F3F3F3F3Fu; // >= 'A'
        const std::uint64_t aboveZ = (key & ~high) + 0x2525252525252525u; // > 'Z'
        key |= (aboveA & ~aboveZ & ascii) >> 2;
        return (key >> 4) | (name.size() > from + 7 ? 8 : 7);
    }
    std::uint64_t present = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        key <<= 8;
        if (from + i < name.size()) {
            key |= lowered(name[from + i]);
            ++present;
        }
    }
    return (key << 4) | present;
}

// Whether the names of a key go on past its 7 bytes.
bool goesOn(std::uint64_t key) {
    return (key & 0xF) == 8;
}

// catalogueOrder for names whose first `from` bytes agree ignoring case.
bool orderedPast(std::string_view a, std::string_view b, std::size_t from) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = from; i < common; ++i) {
        const unsigned char x = lowered(a[i]);
        const unsigned char y = lowered(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // the same but for case: the bytes, in code point order, decide
}

// The length of the prefix, past `from`, that all the group's names share
// ignoring ASCII case.
std::size_t sharedPast(const Entry* group, std::size_t count, const std::string* names,
                       std::size_t from) {
    const std::string& first = names[group[0].index];
    std::size_t shared = first.size() - std::min(first.size(), from);
    const auto indexAt = [group](std::size_t i) { return group[i].index; };
    for (std::size_t i = 1; i < count && shared > 0; ++i) {
        prefetchAhead(names, indexAt, i, count, from);
        const std::string& name = names[group[i].index];
        if (name.size() >= from + shared &&
            std::memcmp(name.data() + from, first.data() + from, shared) == 0)
            continue; // the same bytes: the same lowered too
        std::size_t same = 0;
        const std::size_t limit = std::min(shared, name.size() - std::min(name.size(), from));
        while (same < limit && lowered(name[from + same]) == lowered(first[from + same]))
            ++same;
        shared = same;
    }
    return shared;
}

// Groups this small are sorted by comparing names, and groups below
// kRadixGroup by comparing their keys: counting digits costs 24 KB of
// counters a group, more than such a group's sort.
constexpr std::size_t kSmallGroup = 32;
constexpr std::size_t kRadixGroup = 1024;

// Names whose first `from` bytes agree ignoring case, to be sorted.
struct Group {
    std::size_t start;
    std::size_t count;
    std::size_t from;
};

// The radix sort's digits: six of 10 bits cover the keys' 60 bits, two
// passes fewer than bytes take, with counters (24 KB) that stay in the cache.
constexpr unsigned kDigitBits = 10;
constexpr unsigned kDigits = 6;
constexpr std::uint64_t kDigitMask = (1u << kDigitBits) - 1;

// A least-significant-digit radix sort of the entries by their keys. One
// pass counts every digit of every key; a digit that all keys share needs no
// pass of its own. `scratch` is as long as the entries.
void radixSort(Entry* group, Entry* scratch, std::size_t size) {
    std::array<std::array<std::uint32_t, 1u << kDigitBits>, kDigits> counts;
    for (auto& digitCounts : counts)
        digitCounts.fill(0);
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t digit = 0; digit < kDigits; ++digit)
            ++counts[digit][(group[i].key >> (kDigitBits * digit)) & kDigitMask];
    Entry* source = group;
    Entry* target = scratch;
    for (std::size_t digit = 0; digit < kDigits; ++digit) {
        const std::size_t shift = kDigitBits * digit;
        std::array<std::uint32_t, 1u << kDigitBits>& place = counts[digit];
        if (place[(group[0].key >> shift) & kDigitMask] == size)
            continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& bucket : place)
            sum += std::exchange(bucket, sum);
        for (std::size_t i = 0; i < size; ++i)
            target[place[(source[i].key >> shift) & kDigitMask]++] = source[i];
        std::swap(source, target);
    }
    if (source != group)
        std::copy(source, source + size, group);
}

// Sorts one group: a least-significant-digit radix sort of the keys
// past the prefix the group shares (a sort of the keys for a smaller group),
// and then each run of names whose keys agree and go on past them is a group
// of its own, added to `pending`. Small groups and names that differ only in
// case are compared. `scratch` is as long as the entries.
void sortGroup(const Group& next, Entry* entries, Entry* scratch, const std::string* names,
               std::vector<Group>& pending) {
    Entry* const group = entries + next.start;
    const std::size_t size = next.count;
    if (size < kSmallGroup) {
        // Keys decide most comparisons; names whose keys agree and go on
        // are compared past them.
        const std::size_t from = next.from;
        for (std::size_t i = 0; i < size; ++i)
            group[i].key = keyOf(names[group[i].index], from);
        std::sort(group, group + size, [names, from](const Entry& a, const Entry& b) {
            if (a.key != b.key)
                return a.key < b.key;
            if (goesOn(a.key))
                return orderedPast(names[a.index], names[b.index], from + 7);
            return names[a.index] < names[b.index];
        });
        return;
    }
    const std::size_t from = next.from + sharedPast(group, size, names, next.from);
    const auto indexAt = [group](std::size_t i) { return group[i].index; };
    for (std::size_t i = 0; i < size; ++i) {
        prefetchAhead(names, indexAt, i, size, from);
        group[i].key = keyOf(names[group[i].index], from);
    }

    if (size < kRadixGroup)
        std::sort(group, group + size,
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
    else
        radixSort(group, scratch + next.start, size);

    for (std::size_t start = 0; start < size;) {
        std::size_t end = start + 1;
        while (end < size && group[end].key == group[start].key)
            ++end;
        if (end - start > 1) {
            if (goesOn(group[start].key)) // the names go on past the key
                pending.push_back({next.start + start, end - start, from + 7});
            else // the same name but for case
                std::sort(group + start, group + end, [names](const Entry& a, const Entry& b) {
                    return names[a.index] < names[b.index];
                });
        }
        start = end;
    }
}

// Lists shorter than this are sorted on one thread: starting others costs
// more than it saves.
constexpr std::size_t kSharedSort = 16384;

// Groups at least this large are shared among the threads of a sort; the
// smaller ones a thread sorts itself.
constexpr std::size_t kSharedGroup = 512;

// The groups still to sort, taken by every thread of a sort: each group
// covers its own entries and scratch, so that groups are sorted apart.
class SharedGroups {
public:
    explicit SharedGroups(Group whole) : groups_{whole} {}

    void sortAll(Entry* entries, Entry* scratch, const std::string* names) {
        std::vector<Group> mine;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !groups_.empty() || busy_ == 0; });
                if (groups_.empty())
                    return;
                mine.push_back(groups_.back());
                groups_.pop_back();
                ++busy_;
            }
            while (!mine.empty()) {
                const Group next = mine.back();
                mine.pop_back();
                const std::size_t before = mine.size();
                sortGroup(next, entries, scratch, names, mine);
                share(mine, before);
            }
            std::scoped_lock lock(mutex_);
            if (--busy_ == 0 && groups_.empty())
                changed_.notify_all();
        }
    }

private:
    // Hands the large groups of those just found to the other threads.
    void share(std::vector<Group>& mine, std::size_t from) {
        const auto large =
            std::partition(mine.begin() + static_cast<std::ptrdiff_t>(from), mine.end(),
                           [](const Group& group) { return group.count < kSharedGroup; });
        if (large == mine.end())
            return;
        {
            std::scoped_lock lock(mutex_);
            groups_.insert(groups_.end(), large, mine.end());
        }
        mine.erase(large, mine.end());
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Group> groups_;
    unsigned busy_ = 0;
};

void sortEntries(Entry* entries, Entry* scratch, std::size_t count, const std::string* names,
                 unsigned threads) {
    if (threads < 2) {
        std::vector<Group> pending{{0, count, 0}};
        while (!pending.empty()) {
            const Group next = pending.back();
            pending.pop_back();
            sortGroup(next, entries, scratch, names, pending);
        }
        return;
    }
    SharedGroups groups({0, count, 0});
    std::vector<std::jthread> helpers;
    for (unsigned i = 1; i < threads; ++i)
        helpers.emplace_back([&] { groups.sortAll(entries, scratch, names); });
    groups.sortAll(entries, scratch, names);
}

} // namespace

bool catalogueOrder(std::string_view a, std::string_view b) {
    return orderedPast(a, b, 0);
}

void sortNames(std::vector<std::string>& names, std::size_t from, unsigned threads) {
    if (names.size() < from + 2)
        return;
    const std::size_t count = names.size() - from;
    std::string* const first = names.data() + from;
    if (count < kSharedSort)
        threads = 1;

    std::vector<Entry> entries(count), scratch(count);
    for (std::size_t i = 0; i < count; ++i)
        entries[i].index = static_cast<std::uint32_t>(i);
    sortEntries(entries.data(), scratch.data(), count, first, threads);

    // The names in their order into a new list: reading them in that order
    // lets the loads overlap, where following the permutation's cycles in
    // place waits for each miss of the cache in turn.
    std::vector<std::string> sorted(names.size());
    std::move(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(from), sorted.begin());
    const auto indexAt = [&entries](std::size_t i) { return entries[i].index; };
    // A move reads the string itself, not the text it may point to.
    const auto moveSlice = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (i + kAhead < end)
                prefetch(&first[indexAt(i + kAhead)]);
            sorted[from + i] = std::move(first[entries[i].index]);
        }
    };
    if (threads < 2) {
        moveSlice(0, count);
    } else {
        const std::size_t slice = (count + threads - 1) / threads;
        std::vector<std::jthread> helpers;
        for (std::size_t begin = slice; begin < count; begin += slice)
            helpers.emplace_back(moveSlice, begin, std::min(count, begin + slice));
        moveSlice(0, slice);
    }
    names.swap(sorted);
}

} // namespace kestrune
