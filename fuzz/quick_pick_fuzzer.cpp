// Any bytes: where the quick read takes a text, the reader must read it too
// and hold the same scalars at the same paths.
#include "read_back.h"
#include "record_references.h"
#include "yaml_quick_pick.h"
#include "yaml_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using kestrune::yaml::Value;

constexpr std::string_view kPaths[] = {"a", "b", "a.b", "a.c", "b.a.c", "name", "entry.basic"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto picked = kestrune::yaml::quickPick(text, kPaths);
    if (!picked)
        return 0;
    const auto document = kestrune::yaml::readDocument(text);
    if (!document)
        kestrune::fuzz::fail("the reader refuses what the quick read took", text);
    for (std::size_t p = 0; p < std::size(kPaths); ++p) {
        const Value* expected = kestrune::valueAt(document->root(), kPaths[p]);
        const auto& got = (*picked)[p];
        if (got.has_value() != (expected != nullptr) || (got && !(*got == *expected)))
            kestrune::fuzz::fail(std::string("the quick read differs at ").append(kPaths[p]), text);
    }
    return 0;
}
