#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The catalogue's order: by name ignoring ASCII case, ties by code point
// (UTF-8 byte order is code point order).
bool catalogueOrder(std::string_view a, std::string_view b);

// Sorts names as the catalogue orders them: by name ignoring ASCII case,
// ties by code point. A radix sort, seven characters at a time past the
// prefix each group of names shares, so that a folder of a hundred thousand
// names is not n log n string comparisons whatever the names are like.
// Names before `from` stay where they are. A long list is sorted on up to
// `threads` threads.
void sortNames(std::vector<std::string>& names, std::size_t from = 0, unsigned threads = 1);

} // namespace kestrune
