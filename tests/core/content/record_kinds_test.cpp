// The kind tables agree with themselves: each kind's key list is exactly the
// keys its widgets and fixed values write, and every tab's kinds are tables
// the engine can open.
#include "editor_tabs.h"
#include "record_kind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrune {
namespace {

TEST(RecordKinds, KeyListsAreTheKeysTheFieldsAndFixedValuesWrite) {
    for (const EditorTab& tab : editorTabs()) {
        for (const RecordKind* kind : tab.kinds) {
            SCOPED_TRACE(kind->name);
            std::set<std::string> written;
            for (const FieldSpec& field : kind->fields)
                if (!field.key.empty())
                    written.insert(std::string(field.key.substr(0, field.key.find('.'))));
            for (const FixedValue& fixed : kind->fixedValues)
                EXPECT_TRUE(written.insert(std::string(fixed.key)).second) << fixed.key;
            const std::set<std::string> listed(kind->keys.begin(), kind->keys.end());
            EXPECT_EQ(listed.size(), kind->keys.size()) << "a key listed twice";
            EXPECT_EQ(written, listed);
        }
    }
}

TEST(RecordKinds, EveryKindHasOneFileBoxAndUniqueWidgetNames) {
    for (const EditorTab& tab : editorTabs()) {
        for (const RecordKind* kind : tab.kinds) {
            SCOPED_TRACE(kind->name);
            std::set<std::string_view> names;
            int fileBoxes = 0;
            for (const FieldSpec& field : kind->fields) {
                EXPECT_TRUE(names.insert(field.widget).second) << field.widget;
                fileBoxes += field.type == WidgetType::FileBox ? 1 : 0;
            }
            EXPECT_EQ(fileBoxes, 1);
        }
    }
}

// The in-order columns belong to the kinds that fill their forms in order
// and rewrite their records: there every field with a key has a place in the
// load, and the kinds that keep every key leave the columns out.
TEST(RecordKinds, OnlyTheKindsThatFillInOrderHaveTheInOrderColumns) {
    for (const EditorTab& tab : editorTabs()) {
        for (const RecordKind* kind : tab.kinds) {
            SCOPED_TRACE(kind->name);
            const bool inOrder = kind->load == LoadMode::StopAtFirst;
            EXPECT_EQ(inOrder, kind->save == SaveMode::Rewrite);
            for (const FieldSpec& field : kind->fields) {
                SCOPED_TRACE(field.widget);
                if (!inOrder) {
                    EXPECT_FALSE(field.inOrder.has_value());
                    EXPECT_NE(field.defaultValue.from, DefaultValue::From::Text);
                    EXPECT_NE(field.defaultValue.from, DefaultValue::From::FirstChoice);
                } else if (!field.key.empty()) {
                    ASSERT_TRUE(field.inOrder.has_value());
                    EXPECT_GT(field.inOrder->loadStep, 0);
                    EXPECT_GT(field.inOrder->defaultStep, 0);
                    EXPECT_NE(field.inOrder->written, Written::Nothing);
                }
            }
        }
    }
}

} // namespace
} // namespace kestrune
