// Renaming a file with its references, and the index of who names what,
// on a copy of the clean fixture module.
#include "change_words.h"
#include "file_namers.h"
#include "line_breaks.h"
#include "module_check.h"
#include "module_rename.h"
#include "reference_index.h"
#include "temp_folder.h"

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

// Before a delete: who names a file, from the disk as it is now, each file
// once with the keys that name it, and the files that could not say.
TEST_F(Renaming, TheNamersOfAFileAreReadFromDiskNow) {
    add("Equip/Templates/axe.yml", "name: 斧\ngems: [ruby, opal, ruby]\n");
    add("Equip/Templates/sword.yml", "name: 剑\ngems: [ruby]\n");
    add("Equip/Templates/broken.yml", "gems: [ruby\n");           // holds the name, does not read
    add("Equip/Templates/other.yml", "gems: [\n");                // does not read, cannot name it
    add("Equip/Entry/Basic/ruby_entry.yml", "entries: [ruby]\n"); // an entry names no gem
    const FileNamers namers = namersOf(folder_.path(), ListId::Gems, "ruby");
    std::vector<std::string> named;
    for (const FileNamer& namer : namers.files) {
        std::string line = std::string(contentFolder(namer.list).noun) + " " + namer.name + ":";
        for (const std::string& key : namer.keys)
            line += " " + key;
        named.push_back(line);
    }
    EXPECT_EQ(named, (std::vector<std::string>{"模板 axe: gems", "模板 sword: gems"}));

    EXPECT_EQ(namers.unread, 1u);
    EXPECT_TRUE(namersOf(folder_.path(), ListId::Gems, "nothing").files.empty());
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

TEST_F(Renaming, RenamesTheFileAndChangesOnlyEachReference) {
    add("Equip/Gems/ruby.yml",
        "# 红色的宝石\nname: 真宝石\r\nentry: atk # 攻击\r\ntemplate: 'sword'   # 剑\r\n"
        "hide: &h 63\r\nflags: [TRUE, no]\r\nother: *h\r\n");
    const auto plan = planRename(folder_.path(), ListId::Templates, "sword", "长剑");
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan->edits.size(), 2u);
    EXPECT_EQ(plan->edits[0].file, file("Equip/Equips/good.yml"));
    EXPECT_EQ(plan->edits[0].keys,
              (std::vector<std::string>{"template", "template-not-appraisal"}));
    EXPECT_EQ(plan->edits[1].file, file("Equip/Gems/ruby.yml"));

    ASSERT_TRUE(commitRename(plan.value()).ok());
    EXPECT_TRUE(fs::exists(file("Equip/Templates/长剑.yml")));
    EXPECT_FALSE(fs::exists(file("Equip/Templates/sword.yml")));
    std::string good = testing::readBytes(kClean / "Modules/Equip/Equips/good.yml");
    for (const std::string key : {"\ntemplate: ", "\ntemplate-not-appraisal: "})
        good.replace(good.find(key + "sword\n"), key.size() + 6, key + "长剑\n");
    EXPECT_EQ(testing::readBytes(file("Equip/Equips/good.yml")), good);
    // Every other byte as it was: order, comments, quoting, spellings, the
    // anchor and its alias, the line breaks.
    EXPECT_EQ(testing::readBytes(file("Equip/Gems/ruby.yml")),
              "# 红色的宝石\nname: 真宝石\r\nentry: atk # 攻击\r\ntemplate: '长剑'   # 剑\r\n"
              "hide: &h 63\r\nflags: [TRUE, no]\r\nother: *h\r\n");
    const ModuleCheck check = checkModule(catalogue());
    for (const FindingsAt& place : check.places)
        for (const Finding& finding : place.findings)
            EXPECT_NE(finding.rule, CheckRule::DanglingReference) << finding.message;
}

// Taken back, a rename leaves the module byte for byte as it found it; a
// file changed since keeps its change, and nothing is taken back.
TEST_F(Renaming, AnUndoneRenameLeavesEveryFileAsItWas) {
    add("Equip/Gems/ruby.yml", "name: 真宝石\r\ntemplate: 'sword'   # 剑\r\n");
    const fs::path good = file("Equip/Equips/good.yml");
    const std::string goodBefore = testing::readBytes(good);
    const std::string rubyBefore = testing::readBytes(file("Equip/Gems/ruby.yml"));
    const auto plan = planRename(folder_.path(), ListId::Templates, "sword", "长剑");
    ASSERT_TRUE(plan.ok());
    ASSERT_TRUE(commitRename(plan.value()).ok());

    ASSERT_TRUE(undoRename(plan.value()).ok());
    EXPECT_TRUE(fs::exists(file("Equip/Templates/sword.yml")));
    EXPECT_FALSE(fs::exists(file("Equip/Templates/长剑.yml")));
    EXPECT_EQ(testing::readBytes(good), goodBefore);
    EXPECT_EQ(testing::readBytes(file("Equip/Gems/ruby.yml")), rubyBefore);
    EXPECT_FALSE(hasPendingChange(folder_.path()));

    // Made again, then one referring file edited by someone else.
    ASSERT_TRUE(commitRename(plan.value()).ok());
    const std::string edited = testing::readBytes(good) + "damage: 9\n";
    add("Equip/Equips/good.yml", edited);
    const auto refused = undoRename(plan.value());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().reason, ChangeFailure::Reason::ChangedSince);
    EXPECT_EQ(refused.error().file, good);
    EXPECT_EQ(testing::readBytes(good), edited);
    EXPECT_TRUE(fs::exists(file("Equip/Templates/长剑.yml")));
}

TEST_F(Renaming, EveryKindOfFileTakesItsReferencesAlong) {
    add("Equip/Templates/sword.yml", "name: 剑\ngems: [ruby, 蓝宝石]  # 两颗\n");
    const struct {
        ListId list;
        const char* from;
        const char* to;
        const char* file; // a file that names it, and what it then holds
        const char* holds;
    } table[] = {
        {ListId::Classes, "knight", "骑士", "Equip/Equips/good.yml", "\nneed-class: 骑士\n"},
        {ListId::BasicEntries, "atk", "攻击", "Equip/Gems/ruby.yml", "entry: 攻击\n"},
        {ListId::BasicEntries, "攻击", "atk2", "Equip/Equips/good.yml", "\n  basic: atk2\n"},
        {ListId::RandomEntries, "fire", "火焰", "Equip/Equips/good.yml", "\n  random: 火焰\n"},
        {ListId::Gems, "ruby", "红宝石", "Equip/Templates/sword.yml",
         "gems: [红宝石, 蓝宝石]  # 两颗\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.from);
        const auto plan = planRename(folder_.path(), row.list, row.from, row.to);
        ASSERT_TRUE(plan.ok());
        ASSERT_FALSE(plan->edits.empty());
        ASSERT_TRUE(commitRename(plan.value()).ok());
        EXPECT_TRUE(fs::exists(catalogue().fileOf(row.list, row.to)));
        const std::string text = testing::readBytes(file(row.file));
        EXPECT_NE(text.find(row.holds), std::string::npos) << text;
    }
}

TEST_F(Renaming, RefusesABadOrTakenNameOrAFileThatIsNotThere) {
    add("Equip/Templates/Axe.yml", "name: 斧\n");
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
        const auto plan = planRename(folder_.path(), ListId::Templates, row.from, row.to);
        ASSERT_FALSE(plan.ok());
        EXPECT_EQ(plan.error().reason, row.reason);
    }
    // A refused name says which rule it breaks.
    const auto refused = planRename(folder_.path(), ListId::Templates, "Axe", "a:b");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(messages::renameRefusal(ListId::Templates, "Axe", "a:b", refused.error()),
              "“a:b” 不能作为文件名：名称含有 Windows 不允许的字符 “:”");
}

// Every file that would have to change and cannot is named, with why,
// before anything changes.
TEST_F(Renaming, ListsEveryFileItCannotChangeBeforeChangingAny) {
    using Why = RenameBlocker::Why;
    add("Equip/Gems/broken.yml", "template: sword\nname: [\n");     // holds the name
    add("Equip/Gems/broken-other.yml", "template: axe\nname: [\n"); // cannot name it
    add("Equip/Gems/twice.yml", "template: sword\nname: a\nname: b\n");
    add("Equip/Gems/alias.yml", "base: &t sword\ntemplate: *t\n");
    add("Equip/Gems/shared.yml", "template: &t sword\nlabel: *t\n");
    add("Equip/Gems/readonly.yml", "template: sword\n");
    fs::permissions(file("Equip/Gems/readonly.yml"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    add("Equip/Gems/linked.yml", "template: sword\n");
    fs::create_hard_link(file("Equip/Gems/linked.yml"), folder_.path() / "elsewhere.yml");
    const std::string before = testing::readBytes(file("Equip/Gems/ruby.yml"));

    const auto plan = planRename(folder_.path(), ListId::Templates, "sword", "blade");
    ASSERT_FALSE(plan.ok());
    ASSERT_EQ(plan.error().reason, RenameRefusal::Reason::Blocked);
    std::vector<std::pair<std::string, Why>> found;
    for (const RenameBlocker& blocker : plan.error().blockers) {
        const std::u8string name = blocker.file.filename().u8string();
        found.emplace_back(std::string(name.begin(), name.end()), blocker.why);
    }
    EXPECT_EQ(found, (std::vector<std::pair<std::string, Why>>{
                         {"alias.yml", Why::NotInPlace},
                         {"broken.yml", Why::NotYaml},
                         {"linked.yml", Why::Unwritable},
                         {"readonly.yml", Why::Unwritable},
                         {"shared.yml", Why::NotInPlace},
                         {"twice.yml", Why::DuplicateKey},
                     }));
    const std::string notice =
        messages::renameRefusal(ListId::Templates, "sword", "blade", plan.error());
    EXPECT_NE(notice.find("readonly.yml：文件是只读的"), std::string::npos) << notice;
    EXPECT_NE(notice.find("alias.yml：键 “template” 的值是别名"), std::string::npos) << notice;
    EXPECT_NE(notice.find("twice.yml：有重复的键：键 “name”"), std::string::npos) << notice;
    EXPECT_TRUE(fs::exists(file("Equip/Templates/sword.yml")));
    EXPECT_EQ(testing::readBytes(file("Equip/Gems/ruby.yml")), before);
}

#ifndef _WIN32
// Links that lead out of the module, or round to themselves, and names that
// are not UTF-8 cannot be looked into safely: they stop the rename as well.
TEST_F(Renaming, LinksOutOrInALoopAndUnreadableNamesStopIt) {
    testing::TempFolder outside;
    outside.write("gem.yml", "template: sword\n");
    fs::create_symlink(outside.path() / "gem.yml", file("Equip/Gems/outside.yml"));
    fs::create_symlink(file("Equip/Gems/loop.yml"), file("Equip/Gems/loop.yml"));
    add("Equip/Gems/\xff.yml", "template: sword\n");
    const auto plan = planRename(folder_.path(), ListId::Templates, "sword", "blade");
    ASSERT_FALSE(plan.ok());
    std::vector<RenameBlocker::Why> whys;
    for (const RenameBlocker& blocker : plan.error().blockers)
        whys.push_back(blocker.why);
    EXPECT_EQ(whys, (std::vector<RenameBlocker::Why>{RenameBlocker::Why::NamesNotUtf8,
                                                     RenameBlocker::Why::LinkLoop,
                                                     RenameBlocker::Why::LinkOutside}));
    const std::string notice =
        messages::renameRefusal(ListId::Templates, "sword", "blade", plan.error());
    EXPECT_NE(notice.find("loop.yml：是绕回自身的链接"), std::string::npos) << notice;
    EXPECT_EQ(testing::readBytes(outside.path() / "gem.yml"), "template: sword\n");
}
#endif

// The plan reads the module as it is now, not as it was when the lists were
// made: a file created since can be renamed, and a file edited since is read
// as it stands, its edit kept.
TEST_F(Renaming, PlansFromTheModuleAsItIsNow) {
    add("Equip/Templates/axe.yml", "name: 斧\n");
    add("Equip/Gems/ruby.yml", "template: axe # 改过\nentry: atk\n");
    const auto plan = planRename(folder_.path(), ListId::Templates, "axe", "hatchet");
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan->edits.size(), 1u);
    EXPECT_EQ(plan->edits[0].file, file("Equip/Gems/ruby.yml"));
    // Edited again before the rename is made: nothing changes, and it says which.
    add("Equip/Gems/ruby.yml", "template: sword\n");
    const auto done = commitRename(plan.value());
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().reason, ChangeFailure::Reason::ChangedSince);
    EXPECT_EQ(done.error().file, file("Equip/Gems/ruby.yml"));
    EXPECT_TRUE(fs::exists(file("Equip/Templates/axe.yml")));
    EXPECT_EQ(testing::readBytes(file("Equip/Gems/ruby.yml")), "template: sword\n");
}

// A file that nothing names moves alone.
TEST_F(Renaming, AFileNoOneNamesMovesAlone) {
    add("Equip/Templates/axe.yml", "name: 斧\n");
    const auto plan = planRename(folder_.path(), ListId::Templates, "axe", "hatchet");
    ASSERT_TRUE(plan.ok());
    ASSERT_TRUE(plan->edits.empty());
    ASSERT_TRUE(commitRename(plan.value()).ok());
    EXPECT_TRUE(fs::exists(file("Equip/Templates/hatchet.yml")));
    EXPECT_EQ(messages::renameDone(plan.value()), "已重命名，并改写了 0 个引用它的文件");
}

} // namespace
} // namespace kestrune
