#pragma once

// The oracle table of whole documents (tests/data/document_oracle.inc, made
// by tools/oracle/make_tables.py): an input document, and the bytes PyYAML's
// block-style dumper writes for it with sorted keys. For test programs that
// have tests/data on their include path.
#include <string_view>

namespace kestrune::testing {

struct DocumentRow {
    std::string_view input;
    std::string_view written;
};

#define S(literal) std::string_view(literal, sizeof(literal) - 1)
inline constexpr DocumentRow kDocumentOracle[] = {
#include "document_oracle.inc"
};
#undef S

} // namespace kestrune::testing
