// A save killed at any moment leaves the file holding the old content or the
// new one, never anything else.
#include "platform_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune {
namespace {

// About the size of an equipment file with a 2000-line description.
std::string recordText(const std::string& name, char fill) {
    std::string text = "name: " + name + "\nintroduce:\n";
    for (int line = 0; line < 2000; ++line)
        text += "- " + std::string(60, fill) + "\n";
    return text;
}

TEST(CrashSafety, AKilledSaveLeavesTheOldOrTheNewFile) {
    testing::TempFolder folder;
    const auto target = folder.path() / "sword.yml";
    const std::string first = recordText("first", 'a');
    const std::string second = recordText("second", 'b');
    ASSERT_TRUE(platform::writeFileAtomically(target, first).ok());

    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delay(0, 3000); // microseconds
    int killedMidway = 0;
    for (int round = 0; round < 300; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                (void)platform::writeFileAtomically(target, i % 2 ? first : second);
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        killedMidway += WIFSIGNALED(status) ? 1 : 0;

        const std::string now = testing::readBytes(target);
        ASSERT_TRUE(now == first || now == second)
            << "round " << round << ": the file holds " << now.size() << " other bytes";
    }
    EXPECT_EQ(killedMidway, 300);
    // Saves killed before their rename leave their temporary file: evidence
    // of how many kills landed in the middle of a write.
    std::size_t temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        temporaries += entry.path().extension() == ".tmp" ? 1 : 0;
    RecordProperty("killed_during_write", static_cast<int>(temporaries));
}

} // namespace
} // namespace kestrune
#endif
