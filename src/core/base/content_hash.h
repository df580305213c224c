#pragma once

#include <cstdint>
#include <string_view>

namespace kestrune {

// A 64-bit FNV-1a hash of a file's bytes: whether a file still holds what
// was read from it, where keeping the bytes themselves would cost too much.
inline std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace kestrune
