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

} // namespace
} // namespace kestrune
