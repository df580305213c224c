// A hostile equipment file: the form fills in bounded time and memory.
#include "equipment_kind.h"
#include "record_in_order.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kestrune {
namespace {

TEST(HostileEquipment, ADescriptionOf100000LinesFillsTheBox) {
    std::string text = "name: n\ntype: t\nequip-type: e\nneed-level: 1\nneed-class: k\n"
                       "template: t\ntemplate-not-appraisal: t\ngem: {driller: 'true'}\n"
                       "entry: {basic: b, random: r}\nintroduce:\n";
    for (int i = 0; i < 100000; ++i)
        text += "- §7a line of the description\n";
    const auto document = yaml::readDocument(text);
    ASSERT_TRUE(document.ok());
    ContentCatalogue catalogue;
    catalogue.names(ListId::BasicEntries) = {"b"};
    const InOrderFill load = fillInOrder(equipmentKind(), document.value(), catalogue);
    ASSERT_FALSE(load.stop);
    const std::string& box = load.shown.back().text;
    EXPECT_EQ(std::count(box.begin(), box.end(), '\n'), 100000);
}

} // namespace
} // namespace kestrune
