#include "name_sort.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrune {

namespace {

unsigned char lowered(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Bucket 0: the name ends before `depth`; 1 + b: its byte there, lower-cased, is b.
std::size_t bucket(const std::string& name, std::size_t depth) {
    return depth < name.size() ? 1 + lowered(name[depth]) : 0;
}

// The order from `depth` on, for names that agree before it.
bool lessFrom(const std::string& a, const std::string& b, std::size_t depth) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = depth; i < common; ++i) {
        const unsigned char x = lowered(a[i]);
        const unsigned char y = lowered(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // the same but for case: the bytes decide
}

// Most-significant-byte radix sort; the names move with their bytes, so the
// bytes looked at stay close together in memory.
class RadixSorter {
public:
    explicit RadixSorter(std::size_t count) : scratch_(count) {}

    void sort(std::string* begin, std::string* end, std::size_t depth) {
        const std::size_t count = static_cast<std::size_t>(end - begin);
        if (count < 2)
            return;
        if (count < 32) {
            std::sort(begin, end, [depth](const std::string& a, const std::string& b) {
                return lessFrom(a, b, depth);
            });
            return;
        }
        std::array<std::size_t, 258> start{};
        for (const std::string* name = begin; name != end; ++name)
            ++start[bucket(*name, depth) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        const std::size_t first = bucket(*begin, depth);
        if (start[first + 1] - start[first] == count) { // all in one bucket
            if (first == 0)
                std::sort(begin, end);
            else
                sort(begin, end, depth + 1);
            return;
        }
        std::array<std::size_t, 258> next = start;
        for (std::string* name = begin; name != end; ++name)
            scratch_[next[bucket(*name, depth)]++] = std::move(*name);
        std::move(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(count), begin);
        std::sort(begin + start[0], begin + start[1]); // equal but for case
        for (std::size_t b = 1; b < 257; ++b)
            if (start[b + 1] - start[b] > 1)
                sort(begin + start[b], begin + start[b + 1], depth + 1);
    }

private:
    std::vector<std::string> scratch_;
};

} // namespace

void sortNames(std::vector<std::string>& names, std::size_t from) {
    if (names.size() < from + 2)
        return;
    // Names often share a long prefix ("equipment..."): start past it.
    std::string* const begin = names.data() + from;
    std::string* const end = names.data() + names.size();
    const std::string& first = *begin;
    std::size_t common = first.size();
    for (const std::string* name = begin; name != end; ++name) {
        std::size_t same = 0;
        const std::size_t limit = std::min(common, name->size());
        while (same < limit && lowered((*name)[same]) == lowered(first[same]))
            ++same;
        common = same;
    }
    RadixSorter(static_cast<std::size_t>(end - begin)).sort(begin, end, common);
}

} // namespace kestrune
