// Any bytes, read as a file: the reader and the equipment load must fail
// cleanly or succeed; what was read, and a form filled from it, must be
// written within the reader's expanded limits and read back unchanged.
#include "equipment_kind.h"
#include "read_back.h"
#include "record_in_order.h"
#include "record_rewrite.h"
#include "value_text.h"
#include "yaml_reader.h"

#include <cstddef>
#include <cstdint>

namespace {

using kestrune::yaml::Value;

// Visits every value once per path, bounded by the reader's depth limit.
std::size_t walk(const Value& value, std::size_t depth) {
    if (depth > 600)
        kestrune::fuzz::fail("a document nests deeper than the limit", "");
    std::size_t visited = 1;
    (void)kestrune::textForm(value, kestrune::TextForm::Choice);
    for (const Value& item : value.items())
        visited += walk(item, depth + 1);
    for (std::size_t i = 0; i < value.entryCount() && visited < 100000; ++i)
        visited += walk(value.key(i), depth + 1) + walk(value.value(i), depth + 1);
    return visited;
}

const kestrune::ContentCatalogue& catalogue() {
    using kestrune::ListId;
    static const kestrune::ContentCatalogue names = [] {
        kestrune::ContentCatalogue c;
        c.names(ListId::Equipment) = {"新建装备", "sword"};
        c.names(ListId::Templates) = {"新建文件", "t1"};
        c.names(ListId::Classes) = {"knight"};
        c.names(ListId::BasicEntries) = {"新建文件", "atk", "5"};
        c.names(ListId::RandomEntries) = {"fire"};
        return c;
    }();
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller than a content file's limits, to keep each run short; whatever
    // they let through is written out, however large.
    kestrune::yaml::ReadLimits limits;
    limits.maxNodes = 200000;
    limits.maxExpandedValues = 200000;
    limits.maxExpandedBytes = 4u << 20;
    auto document = kestrune::yaml::readDocument(
        std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!document)
        return 0;
    walk(document->root(), 0);
    kestrune::fuzz::checkReadsBack(document->root(), limits.maxExpandedBytes);
    const kestrune::InOrderFill load =
        kestrune::fillInOrder(kestrune::equipmentKind(), document.value(), catalogue());
    kestrune::FormTexts form(kestrune::equipmentKind());
    for (const kestrune::FieldShown& shown : load.shown)
        form.at(shown.field) = shown.text;
    kestrune::fuzz::checkReadsBack(kestrune::recordFromForm(form));
    if (document->comments() != nullptr && walk(document->root(), 0) < 20000)
        kestrune::fuzz::checkCommentsKept(document.value());
    return 0;
}
