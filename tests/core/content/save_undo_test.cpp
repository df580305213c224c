// Taking a save back and making it again, byte for byte, and never over a
// change made since.
#include "save_undo.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

TEST(SaveUndo, PutsBackTheReplacedBytesAndWritesTheSavedOnesAgain) {
    testing::TempFolder folder;
    const fs::path file = folder.write("ruby.yml", "name: 新\r\nhide: 7\r\n");
    const SavedBytes save{file, std::string("name: 旧 # 注释\r\nhide: 63\r\n"),
                          "name: 新\r\nhide: 7\r\n"};
    ASSERT_TRUE(putBack(save).ok());
    EXPECT_EQ(testing::readBytes(file), *save.replaced);
    ASSERT_TRUE(putBack(save).ok()); // done already: nothing to refuse
    ASSERT_TRUE(writeAgain(save).ok());
    EXPECT_EQ(testing::readBytes(file), save.written);
}

TEST(SaveUndo, TakesBackACreatedFileByRemovingIt) {
    testing::TempFolder folder;
    const fs::path file = folder.write("new.yml", "name: a\n");
    const SavedBytes save{file, std::nullopt, "name: a\n"};
    ASSERT_TRUE(putBack(save).ok());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(writeAgain(save).ok());
    EXPECT_EQ(testing::readBytes(file), "name: a\n");
}

TEST(SaveUndo, RefusesWhereTheFileChangedSinceUnlessTold) {
    testing::TempFolder folder;
    const fs::path file = folder.write("ruby.yml", "name: 别人改的\n");
    const SavedBytes save{file, std::string("name: 旧\n"), "name: 新\n"};
    for (const auto& step : {putBack, writeAgain}) {
        const auto refused = step(save, false);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().reason, UndoProblem::Reason::ChangedSince);
        EXPECT_EQ(refused.error().file, file);
        EXPECT_EQ(testing::readBytes(file), "name: 别人改的\n");
    }
    ASSERT_TRUE(putBack(save, true).ok());
    EXPECT_EQ(testing::readBytes(file), "name: 旧\n");

    // A created file that someone removed or rewrote since.
    const SavedBytes created{folder.path() / "gone.yml", std::nullopt, "name: a\n"};
    EXPECT_TRUE(putBack(created).ok()); // already gone
    folder.write("gone.yml", "name: b\n");
    EXPECT_EQ(putBack(created).error().reason, UndoProblem::Reason::ChangedSince);
    EXPECT_EQ(testing::readBytes(created.file), "name: b\n");
}

TEST(SaveUndo, AFailedWriteLeavesTheFileAsItWas) {
    testing::TempFolder folder;
    const fs::path file = folder.write("ruby.yml", "name: 新\n");
    testing::makeReadOnly(file, true);
    const auto failed = putBack({file, std::string("name: 旧\n"), "name: 新\n"});
    testing::makeReadOnly(file, false);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().reason, UndoProblem::Reason::Failed);
    ASSERT_TRUE(failed.error().error.has_value());
    EXPECT_EQ(testing::readBytes(file), "name: 新\n");
}

} // namespace
} // namespace kestrune
