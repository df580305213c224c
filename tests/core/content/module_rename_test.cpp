// Renaming a file with its references, and the index of who names what,
// on a copy of the clean fixture module.
#include "line_breaks.h"
#include "module_check.h"
#include "module_rename.h"
#include "reference_index.h"
#include "temp_folder.h"
#include "user_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

const fs::path kClean = fs::path(KESTRUNE_TEST_DATA) / "modules" / "clean";

class Renaming : public ::testing::Test {
protected:
    Renaming() { fs::copy(kClean, folder_.path(), fs::copy_options::recursive); }
    fs::path file(std::string_view relative) const {
        return folder_.path() / "Modules" /
               fs::path(std::u8string(relative.begin(), relative.end()));
    }
    void add(std::string_view relative, std::string_view text) const {
        folder_.write(std::string("Modules/") + std::string(relative), text);
    }
    ContentCatalogue catalogue() const { return buildCatalogueAt(folder_.path()); }

    testing::TempFolder folder_;
};

TEST_F(Renaming, TheIndexNamesEveryFileThatNamesAnother) {
    add("Equip/Gems/opal.yml", "template: sword\nentry: [not, a, name]\n");
    const ContentCatalogue module = catalogue();
    ReferenceIndex index = ReferenceIndex::build(module, 2);
    const std::vector<Referrer> sword = index.referrersOf(ListId::Templates, "sword");
    ASSERT_EQ(sword.size(), 4u);
    EXPECT_EQ(sword[0], (Referrer{ListId::Equipment, "good", "template"}));
    EXPECT_EQ(sword[1], (Referrer{ListId::Equipment, "good", "template-not-appraisal"}));
    EXPECT_EQ(sword[2], (Referrer{ListId::Gems, "opal", "template"}));
    EXPECT_EQ(sword[3], (Referrer{ListId::Gems, "ruby", "template"}));
    EXPECT_EQ(index.countOf(ListId::Templates, "sword"), 3u);
    EXPECT_EQ(index.countOf(ListId::BasicEntries, "not"), 0u); // a list names nothing

    // A save that names another template moves the reference.
    index.update(ListId::Gems, "opal", {{0, "template", ListId::Templates, "axe"}});
    EXPECT_EQ(index.countOf(ListId::Templates, "sword"), 2u);
    EXPECT_EQ(index.countOf(ListId::Templates, "axe"), 1u);
    index.update(ListId::Gems, "opal", {});
    EXPECT_EQ(index.countOf(ListId::Templates, "axe"), 0u);
}

// The build shares its work out among its threads: the index must not
// depend on how it was made.
TEST_F(Renaming, AnIndexBuiltOnManyThreadsIsTheOneBuiltOnOne) {
    constexpr int kGems = 600;
    for (int i = 0; i < kGems; ++i)
        add("Equip/Gems/gem " + std::to_string(i) + ".yml",
            "template: " + std::string(i % 3 == 0 ? "sword" : "t" + std::to_string(i % 7)) +
                "\nentry: e" + std::to_string(i % 11) + "\n");
    const ContentCatalogue module = catalogue();
    ReferenceIndex many = ReferenceIndex::build(module, 8);
    const ReferenceIndex one = ReferenceIndex::build(module, 1);
    // Saves after which every fifth gem names only an entry of its own.
    for (int i = 0; i < kGems; i += 5)
        many.update(ListId::Gems, "gem " + std::to_string(i),
                    {{0, "entry", ListId::BasicEntries, "own " + std::to_string(i)}});
    const auto texts = [](const std::vector<Referrer>& referrers) {
        std::vector<std::string> texts;
        for (const Referrer& referrer : referrers)
            texts.push_back(std::to_string(static_cast<int>(referrer.list)) + " " + referrer.name +
                            " " + std::string(referrer.key));
        return texts;
    };
    const auto same = [&](ListId list, const std::string& name) {
        SCOPED_TRACE(name);
        std::vector<Referrer> fromOne = one.referrersOf(list, name);
        // The saves above took these away.
        std::erase_if(fromOne, [](const Referrer& referrer) {
            return referrer.name.starts_with("gem ") && std::stoi(referrer.name.substr(4)) % 5 == 0;
        });
        EXPECT_EQ(texts(many.referrersOf(list, name)), texts(fromOne));
    };
    same(ListId::Templates, "sword");
    for (int i = 0; i < 7; ++i)
        same(ListId::Templates, "t" + std::to_string(i));
    for (int i = 0; i < 11; ++i)
        same(ListId::BasicEntries, "e" + std::to_string(i));
    // The fixture's equipment and gem, and every third gem here.
    EXPECT_EQ(one.countOf(ListId::Templates, "sword"), 2u + (kGems + 2) / 3);
    EXPECT_EQ(many.countOf(ListId::BasicEntries, "own 10"), 1u);
    const auto namesIn = [](const std::vector<NamedFile>& named) {
        std::vector<std::string> names;
        for (const NamedFile& file : named)
            names.push_back(std::string(file.key) + ": " + file.name);
        return names;
    };
    EXPECT_EQ(namesIn(many.namesOf(ListId::Gems, "gem 7")),
              (std::vector<std::string>{"template: t0", "entry: e7"}));
    EXPECT_EQ(namesIn(many.namesOf(ListId::Gems, "gem 10")),
              (std::vector<std::string>{"entry: own 10"}));
}

TEST_F(Renaming, RenamesTheFileAndEveryReferenceKeepingTheRest) {
    add("Equip/Gems/ruby.yml",
        "# 红色的宝石\nentry: atk # 攻击\nname: 真宝石\ntemplate: sword # 剑\n");
    const ContentCatalogue module = catalogue();
    const auto plan =
        planRename(module, ReferenceIndex::build(module), ListId::Templates, "sword", "长剑");
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan->edits.size(), 2u);
    EXPECT_EQ(plan->edits[0].file, file("Equip/Equips/good.yml"));
    EXPECT_EQ(plan->edits[0].keys,
              (std::vector<std::string>{"template", "template-not-appraisal"}));
    EXPECT_EQ(plan->edits[1].file, file("Equip/Gems/ruby.yml"));

    const RenameOutcome outcome = commitRename(plan.value());
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.renamed);
    EXPECT_EQ(outcome.changed.size(), 2u);
    EXPECT_TRUE(fs::exists(file("Equip/Templates/长剑.yml")));
    EXPECT_FALSE(fs::exists(file("Equip/Templates/sword.yml")));
    const std::string good =
        testing::fromPlatformLines(testing::readBytes(file("Equip/Equips/good.yml")));
    EXPECT_NE(good.find("\ntemplate: 长剑\ntemplate-not-appraisal: 长剑\n"), std::string::npos)
        << good;
    EXPECT_NE(good.find("\nneed-level: '1'\n"), std::string::npos) << good; // the rest as it was
    EXPECT_EQ(testing::fromPlatformLines(testing::readBytes(file("Equip/Gems/ruby.yml"))),
              "# 红色的宝石\nentry: atk # 攻击\nname: 真宝石\ntemplate: 长剑 # 剑\n");
    const ModuleCheck check = checkModule(catalogue());
    for (const FindingsAt& place : check.places)
        for (const Finding& finding : place.findings)
            EXPECT_NE(finding.rule, CheckRule::DanglingReference) << finding.message;
}

TEST_F(Renaming, EveryKindOfFileTakesItsReferencesAlong) {
    const struct {
        ListId list;
        const char* from;
        const char* to;
        const char* file; // a file that names it, and the line it then holds
        const char* line;
    } table[] = {
        {ListId::Classes, "knight", "骑士", "Equip/Equips/good.yml", "\nneed-class: 骑士\n"},
        {ListId::BasicEntries, "atk", "攻击", "Equip/Gems/ruby.yml", "entry: 攻击\n"},
        {ListId::BasicEntries, "攻击", "atk2", "Equip/Equips/good.yml", "\n  basic: atk2\n"},
        {ListId::RandomEntries, "fire", "火焰", "Equip/Equips/good.yml", "\n  random: 火焰\n"},
        {ListId::Gems, "ruby", "红宝石", nullptr, nullptr}, // nothing names a gem
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.from);
        const ContentCatalogue module = catalogue();
        const auto plan =
            planRename(module, ReferenceIndex::build(module), row.list, row.from, row.to);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(plan->edits.empty(), row.file == nullptr);
        const RenameOutcome outcome = commitRename(plan.value());
        ASSERT_FALSE(outcome.error);
        EXPECT_TRUE(fs::exists(catalogue().fileOf(row.list, row.to)));
        if (row.file != nullptr) {
            const std::string text = testing::fromPlatformLines(testing::readBytes(file(row.file)));
            EXPECT_NE(text.find(row.line), std::string::npos) << text;
        }
    }
}

TEST_F(Renaming, RefusesWhatWouldLoseOrConfuseAFile) {
    add("Equip/Templates/Axe.yml", "name: 斧\n");
    add("Equip/Gems/broken.yml", "template: sword\nname: [\n");
    const ContentCatalogue module = catalogue();
    const ReferenceIndex index = ReferenceIndex::build(module);
    using Reason = RenameRefusal::Reason;
    const struct {
        const char* from;
        const char* to;
        Reason reason;
    } table[] = {
        {"missing", "new", Reason::NotListed},
        {"新建文件", "new", Reason::NotListed}, // the head entry is no file
        {"Axe", "a", Reason::BadName},
        {"Axe", "CON", Reason::BadName},
        {"Axe", "SWORD", Reason::Taken}, // case ignored
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.from) + " → " + row.to);
        const auto plan = planRename(module, index, ListId::Templates, row.from, row.to);
        ASSERT_FALSE(plan.ok());
        EXPECT_EQ(plan.error().reason, row.reason);
    }
    // A refused name says which rule it breaks.
    const auto refused = planRename(module, index, ListId::Templates, "Axe", "a:b");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(messages::renameRefusal(ListId::Templates, "Axe", "a:b", refused.error()),
              "“a:b” 不能作为文件名：名称含有 Windows 不允许的字符 “:”");
    // A file that named it when the index was built reads no more: nothing changes.
    add("Equip/Gems/ruby.yml", "template: sword\nname: [\n");
    const auto plan = planRename(module, index, ListId::Templates, "sword", "blade");
    ASSERT_FALSE(plan.ok());
    EXPECT_EQ(plan.error().reason, Reason::Unreadable);
    EXPECT_EQ(plan.error().files, std::vector<fs::path>{file("Equip/Gems/ruby.yml")});
    EXPECT_TRUE(fs::exists(file("Equip/Templates/sword.yml")));
}

// The references are written on several threads: whatever the order in which
// they went, the outcome must say truly which files hold the new name.
TEST_F(Renaming, AWriteThatFailsMidwaySaysWhatChangedAndWhatDidNot) {
    for (int i = 0; i < 40; ++i)
        add("Equip/Gems/gem" + std::to_string(i) + ".yml", "template: sword\n");
    const ContentCatalogue module = catalogue();
    const auto plan =
        planRename(module, ReferenceIndex::build(module), ListId::Templates, "sword", "blade");
    ASSERT_TRUE(plan.ok());
    // The program refuses a read-only file, root or not.
    const fs::path refused = file("Equip/Gems/gem20.yml");
    fs::permissions(refused,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const RenameOutcome outcome = commitRename(plan.value());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->path, refused);
    EXPECT_TRUE(outcome.renamed);
    EXPECT_EQ(outcome.changed.size() + outcome.unchanged.size(), plan->edits.size());
    EXPECT_NE(std::find(outcome.unchanged.begin(), outcome.unchanged.end(), refused),
              outcome.unchanged.end());
    // Written by the test or by the program: either line break.
    const auto holds = [](const fs::path& path, std::string_view name) {
        const std::string bytes = testing::readBytes(path);
        const std::string line = "template: " + std::string(name);
        const std::size_t at = bytes.find(line);
        return at != std::string::npos && at + line.size() < bytes.size() &&
               (bytes[at + line.size()] == '\n' || bytes[at + line.size()] == '\r');
    };
    for (const fs::path& changed : outcome.changed)
        EXPECT_TRUE(holds(changed, "blade")) << changed;
    for (const fs::path& unchanged : outcome.unchanged)
        EXPECT_TRUE(holds(unchanged, "sword")) << unchanged;
}

// A file that nothing names moves alone.
TEST_F(Renaming, AFileNoOneNamesMovesAlone) {
    add("Equip/Templates/axe.yml", "name: 斧\n");
    const ContentCatalogue module = catalogue();
    const auto plan =
        planRename(module, ReferenceIndex::build(module), ListId::Templates, "axe", "hatchet");
    ASSERT_TRUE(plan.ok());
    ASSERT_TRUE(plan->edits.empty());
    const RenameOutcome outcome = commitRename(plan.value());
    EXPECT_FALSE(outcome.error);
    EXPECT_TRUE(outcome.renamed);
    EXPECT_TRUE(outcome.changed.empty());
    EXPECT_TRUE(fs::exists(file("Equip/Templates/hatchet.yml")));
}

} // namespace
} // namespace kestrune
