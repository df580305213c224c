// Whole documents against PyYAML: each input, read and written again, gives
// the bytes that PyYAML's block-style dumper writes with sorted keys.
#include "document_oracle.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kestrune::yaml {
namespace {

using testing::DocumentRow;
constexpr const auto& kDocuments = testing::kDocumentOracle;

TEST(DocumentOracle, EveryDocumentIsWrittenAsPyYamlWritesIt) {
    for (const DocumentRow& row : kDocuments) {
        SCOPED_TRACE("input:\n" + std::string(row.input));
        const auto document = readDocument(row.input);
        ASSERT_TRUE(document.ok()) << document.error().detail;
        const auto text = writeDocument(document->root(), LineEnding::Lf);
        ASSERT_TRUE(text.ok()) << text.error().path;
        EXPECT_EQ(text.value(), row.written);
    }
}

// Formatting is idempotent: what the writer wrote, read and written again,
// is the same bytes.
TEST(DocumentOracle, WritingAWrittenDocumentChangesNothing) {
    for (const DocumentRow& row : kDocuments) {
        const auto document = readDocument(row.written);
        ASSERT_TRUE(document.ok()) << row.written;
        EXPECT_EQ(writeDocument(document->root(), LineEnding::Lf).value(), row.written);
    }
}

} // namespace
} // namespace kestrune::yaml
