// Any bytes, read as an equipment file: the reader and the load must fail
// cleanly or succeed, and a form filled from the file must be written and
// read back unchanged.
#include "equipment_load.h"
#include "equipment_record.h"
#include "read_back.h"
#include "text_forms.h"
#include "yaml_reader.h"

#include <cstddef>
#include <cstdint>

namespace {

using kestrune::yaml::Node;

// Visits every node once per path, bounded by the reader's depth limit.
std::size_t walk(const Node& node, std::size_t depth) {
    if (depth > 600)
        kestrune::fuzz::fail("a document nests deeper than the limit", "");
    std::size_t visited = 1;
    (void)kestrune::textForm(node, kestrune::TextForm::Choice);
    for (const Node* item : node.items())
        visited += walk(*item, depth + 1);
    for (std::size_t i = 0; i < node.entryCount() && visited < 100000; ++i)
        visited += walk(node.key(i), depth + 1) + walk(node.value(i), depth + 1);
    return visited;
}

const kestrune::ContentCatalogue& catalogue() {
    static const kestrune::ContentCatalogue names = [] {
        kestrune::ContentCatalogue c;
        c.ll3 = {"新建装备", "sword"};
        c.t3 = {"新建文件", "t1"};
        c.o3 = {"knight"};
        c.b3 = {"新建文件", "atk", "5"};
        c.r3 = {"fire"};
        return c;
    }();
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrune::yaml::ReadLimits limits;
    limits.maxNodes = 200000; // keeps each run short
    auto document = kestrune::yaml::readDocument(
        std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!document)
        return 0;
    walk(document->root(), 0);
    const kestrune::EquipmentLoad load =
        kestrune::fillFromDocument(std::move(document).value(), catalogue());
    kestrune::EquipmentFormTexts form;
    kestrune::applyChanges(form, load.changes);
    kestrune::fuzz::checkRecordReadsBack(kestrune::equipmentRecord(form));
    return 0;
}
