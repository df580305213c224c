#include "equipment_record.h"
#include "key_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DescriptionLines, SplitsAtLineBreaksTrimsAndDropsEmptyLines) {
    EXPECT_THAT(descriptionLines("§7a\n\n   \n  b c  \n\tindented\n"),
                ElementsAre("§7a", "b c", "indented"));
    EXPECT_THAT(descriptionLines("a\r\nb\rc\xC2\x85"
                                 "d\xE2\x80\xA8"
                                 "e\xE2\x80\xA9"
                                 "f"),
                ElementsAre("a", "b", "c", "d", "e", "f"));
    // Unicode white space, the ideographic space among it, is trimmed too.
    EXPECT_THAT(descriptionLines("\xE3\x80\x80全角\xE3\x80\x80\n\xC2\xA0x\xE2\x80\x83"),
                ElementsAre("全角", "x"));
    EXPECT_THAT(descriptionLines("a\xE2\x80\x8B"),
                ElementsAre("a\xE2\x80\x8B")); // ZWSP is no space
    EXPECT_THAT(descriptionLines("\n \n"), IsEmpty());
    EXPECT_THAT(descriptionLines(""), IsEmpty());
}

TEST(EquipmentRecord, HoldsTheSeventeenKeysInTableOrderWithTheFixedValues) {
    EquipmentFormTexts form;
    form.name = "n";
    form.needLevel = "10";
    form.driller = "false";
    form.basic = "b";
    form.random = "r";
    form.description = "x\n";
    const Record record = equipmentRecord(form);

    ASSERT_EQ(record.size(), wlist1.size());
    for (std::size_t i = 0; i < wlist1.size(); ++i)
        EXPECT_EQ(record[i].key, wlist1[i]);
    EXPECT_EQ(record[0].value, RecordValue(std::string("n")));
    EXPECT_EQ(record[2].value, RecordValue(std::int64_t{0}));
    EXPECT_EQ(record[4].value, RecordValue(std::string("10"))); // a string, not a number
    EXPECT_EQ(record[8].value, RecordValue(StringPairs{{"driller", "false"}}));
    EXPECT_EQ(record[11].value, RecordValue(std::string("false")));
    EXPECT_EQ(record[12].value, RecordValue(std::int64_t{0}));
    EXPECT_EQ(record[13].value, RecordValue(std::int64_t{63}));
    EXPECT_EQ(record[14].value, RecordValue(StringPairs{{"basic", "b"}, {"random", "r"}}));
    EXPECT_EQ(record[15].value, RecordValue(StringList{}));
    EXPECT_EQ(record[16].value, RecordValue(StringList{"x"}));
}

} // namespace
} // namespace kestrune
