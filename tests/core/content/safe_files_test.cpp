// Saves from every editor where the file on disk is not a plain file of the
// module: a link out of it, a read-only file, a name in another case, the
// leftovers of a killed save; and what the module check says of them.
#include "content_catalogue.h"
#include "equipment_kind.h"
#include "form_save.h"
#include "form_widgets.h"
#include "gem_kind.h"
#include "module_check.h"
#include "module_links.h"
#include "panel_words.h"
#include "path_text.h"
#include "record_rewrite.h"
#include "record_session.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr std::string_view kVictim = "outside: untouched\n";

// A module below `module/`, and a folder beside it that is not part of it.
class SafeFiles : public ::testing::Test {
public: // for the cases' tables
    SafeFiles() { build(); }

    // The tree as each case starts from it.
    void build() {
        std::error_code error;
        fs::remove_all(root(), error);
        fs::remove_all(outside(), error);
        for (const char* folder :
             {"module/Modules/Occupation/Occupation", "module/Modules/Equip/Entry/Basic",
              "module/Modules/Equip/Entry/Random"})
            folder_.makeFolder(folder);
        folder_.write("module/Modules/Equip/Equips/sword.yml", "name: 剑\n");
        folder_.write("module/Modules/Equip/Gems/ruby.yml", "name: ruby\n");
        folder_.write("module/Modules/Equip/Templates/staff.yml", "name: 杖\n");
        folder_.write("outside/victim.yml", kVictim);
        folder_.write("outside/Equips/victim.yml", kVictim);
        folder_.write("outside/Gems/victim.yml", kVictim);
    }

    fs::path root() const { return folder_.path() / "module"; }
    fs::path modules() const { return root() / "Modules" / "Equip"; }
    fs::path outside() const { return folder_.path() / "outside"; }

    // Links `link` to `target`; false where the system makes no links (the
    // cases then find no link and skip).
    static bool linked(const fs::path& target, const fs::path& link) {
        std::error_code error;
        fs::remove_all(link, error);
        if (fs::is_directory(target))
            fs::create_directory_symlink(target, link, error);
        else
            fs::create_symlink(target, link, error);
        return !error;
    }

    testing::FormSave saveEquipment(const std::string& name) {
        const ContentCatalogue catalogue = buildCatalogueAt(root());
        FormTexts form(equipmentKind());
        form.fileName() = name;
        testing::widgetText(form, "inp1") = "新";
        return testing::saveForm(form, catalogue);
    }

    Expected<SavePlan, SaveRefusal> planGem(const std::string& name,
                                            const std::string& loaded = {}) {
        catalogue_ = buildCatalogueAt(root());
        list_.emplace(catalogue_.names(ListId::Gems), kNewFile);
        RecordSession session(gemKind());
        if (!loaded.empty())
            session = openRecord(gemKind(), loaded, *list_, catalogue_).session;
        FormTexts texts(gemKind());
        for (const FieldShown& shown : session.shown())
            texts.at(shown.field) = shown.text;
        texts.fileName() = name;
        testing::widgetText(texts, "gemName") = "新";
        return planSave(session, texts, *list_, catalogue_);
    }

    std::vector<std::string> outsideFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(outside()))
            if (entry.is_regular_file())
                files.push_back(testing::readBytes(entry.path()));
        return files;
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
    std::optional<GrowingNameList> list_;
};

struct LinkCase {
    const char* what;
    const char* equipmentName; // saved in the equipment editor
    const char* gemName;       // saved in the gem editor
    // Makes the links; gives the link the notice must name.
    std::function<fs::path(SafeFiles&)> make;
};

TEST_F(SafeFiles, NothingIsWrittenThroughALinkOutOfTheModule) {
    const LinkCase cases[] = {
        {"a file linked to one outside", "sword", "ruby",
         [](SafeFiles& t) {
             linked(t.outside() / "victim.yml", t.modules() / "Equips" / "sword.yml");
             linked(t.outside() / "victim.yml", t.modules() / "Gems" / "ruby.yml");
             return t.modules() / "Gems" / "ruby.yml";
         }},
        {"a link to a file that does not exist yet", "sword", "ruby",
         [](SafeFiles& t) {
             linked(t.outside() / "new.yml", t.modules() / "Equips" / "sword.yml");
             linked(t.outside() / "new.yml", t.modules() / "Gems" / "ruby.yml");
             return t.modules() / "Gems" / "ruby.yml";
         }},
        {"the kind's folder linked to one outside", "victim", "victim",
         [](SafeFiles& t) {
             linked(t.outside() / "Equips", t.modules() / "Equips");
             linked(t.outside() / "Gems", t.modules() / "Gems");
             return t.modules() / "Gems";
         }},
        {"a folder further up linked outside", "brand_new", "brand_new",
         [](SafeFiles& t) {
             fs::copy(t.modules(), t.outside() / "Equip", fs::copy_options::recursive);
             linked(t.outside() / "Equip", t.modules());
             return t.modules();
         }},
    };
    for (const LinkCase& row : cases) {
        SCOPED_TRACE(row.what);
        build();
        SafeFiles& fixture = *this;
        const fs::path link = row.make(fixture);
        if (!fs::is_symlink(link))
            GTEST_SKIP() << "no symbolic links here";
        const auto before = outsideFiles();

        const testing::FormSave equipment = saveEquipment(row.equipmentName);
        EXPECT_EQ(equipment.result, testing::FormSave::Result::LinkOutside);
        const std::string notice = equipment.notice();
        EXPECT_THAT(notice, ::testing::StartsWith("未成功写入\n“"));
        EXPECT_THAT(notice, HasSubstr("” 是指向模块之外的链接：" + displayPath(outside())));

        const auto gem = planGem(row.gemName);
        ASSERT_FALSE(gem.ok());
        ASSERT_EQ(gem.error().reason, SaveRefusal::Reason::LinkOutside);
        EXPECT_EQ(gem.error().link->link, link);
        EXPECT_EQ(messages::refusalNotice(gemKind(), gem.error()),
                  "未成功写入\n“" + displayPath(link) + "” 是指向模块之外的链接：" +
                      displayPath(gem.error().link->target));

        EXPECT_EQ(outsideFiles(), before);
        EXPECT_FALSE(fs::exists(outside() / "new.yml"));
        EXPECT_FALSE(fs::exists(outside() / "Equip" / "Equips" / "brand_new.yml"));
    }
}

TEST_F(SafeFiles, LinksInsideTheModuleAreWrittenThrough) {
    if (!linked(modules() / "Templates" / "staff.yml", modules() / "Equips" / "staff.yml"))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(saveEquipment("staff").result, testing::FormSave::Result::Overwritten);
    EXPECT_TRUE(fs::is_symlink(modules() / "Equips" / "staff.yml"));
    EXPECT_THAT(testing::readBytes(modules() / "Templates" / "staff.yml"), HasSubstr("name: 新"));
}

TEST_F(SafeFiles, AReadOnlyFileIsRefusedWithTheSameNoticeEverywhere) {
    const fs::path sword = modules() / "Equips" / "sword.yml";
    const fs::path ruby = modules() / "Gems" / "ruby.yml";
    for (const fs::path& file : {sword, ruby})
        fs::permissions(file,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    const testing::FormSave equipment = saveEquipment("sword");
    const auto plan = planGem("ruby", "ruby");
    ASSERT_TRUE(plan.ok());
    const SessionSave gem = commitSave(plan.value());
    for (const fs::path& file : {sword, ruby})
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(equipment.result, testing::FormSave::Result::WriteFailed);
    EXPECT_EQ(equipment.notice(), "未成功写入\n文件是只读的：" + displayPath(sword));
    EXPECT_EQ(gem.result, SessionSave::Result::WriteFailed);
    EXPECT_EQ(messages::saveNotice(gem), "未成功写入\n文件是只读的：" + displayPath(ruby));
    EXPECT_EQ(testing::readBytes(sword), "name: 剑\n");
    EXPECT_EQ(testing::readBytes(ruby), "name: ruby\n");
}

TEST_F(SafeFiles, ANameInAnotherCaseIsTheExistingFile) {
    const testing::FormSave equipment = saveEquipment("SWORD");
    EXPECT_EQ(equipment.result, testing::FormSave::Result::Overwritten);
    EXPECT_EQ(equipment.file.filename(), "sword.yml");
    EXPECT_THAT(testing::readBytes(modules() / "Equips" / "sword.yml"), HasSubstr("name: 新"));

    // The gem editor asks first, loaded or not, and names the file on disk.
    for (const std::string loaded : {"", "ruby"}) {
        SCOPED_TRACE(loaded);
        const auto plan = planGem("Ruby", loaded);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(plan->fileName, "ruby");
        EXPECT_EQ(plan->file.filename(), "ruby.yml");
        EXPECT_TRUE(plan->questions.overwriteUnread);
        EXPECT_TRUE(plan->listed);
    }
    const auto plan = planGem("Ruby");
    EXPECT_EQ(messages::saveNotice(commitSave(plan.value())), "使用已有文件\n已覆盖内容");
    EXPECT_THAT(testing::readBytes(modules() / "Gems" / "ruby.yml"), HasSubstr("name: 新"));
    for (const char* folder : {"Equips", "Gems"}) {
        const auto names = testing::entryNames(modules() / folder);
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& name) {
                                    return name == "SWORD.yml" || name == "Ruby.yml";
                                }),
                  0);
    }
}

TEST_F(SafeFiles, ASaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
    const auto leftover = [&](const char* folder, const char* name) {
        const fs::path file =
            folder_.write("module/Modules/Equip/" + std::string(folder) + "/" + name, "half");
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return file;
    };
    const fs::path swordLeft = leftover("Equips", ".sword.yml.0123456789abcdef.tmp");
    const fs::path otherLeft = leftover("Equips", ".axe.yml.0123456789abcdef.tmp");
    const fs::path rubyLeft = leftover("Gems", ".ruby.yml.fedcba9876543210.tmp");

    // The check names them, each at its folder.
    const ModuleCheck check = checkModule(buildCatalogueAt(root()));
    std::vector<std::string> messages;
    for (const FindingsAt& place : check.places)
        for (const Finding& finding : place.findings)
            if (!place.row)
                messages.push_back(finding.message);
    EXPECT_THAT(messages, ::testing::IsSupersetOf(
                              {"有写入中断时留下的临时文件 “.sword.yml.0123456789abcdef.tmp”",
                               "有写入中断时留下的临时文件 “.axe.yml.0123456789abcdef.tmp”",
                               "有写入中断时留下的临时文件 “.ruby.yml.fedcba9876543210.tmp”"}));

    EXPECT_EQ(saveEquipment("sword").result, testing::FormSave::Result::Overwritten);
    const auto plan = planGem("ruby", "ruby");
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(commitSave(plan.value()).result, SessionSave::Result::Overwritten);
    EXPECT_FALSE(fs::exists(swordLeft));
    EXPECT_FALSE(fs::exists(rubyLeft));
    EXPECT_TRUE(fs::exists(otherLeft));
}

TEST_F(SafeFiles, TheCheckNamesLinksOutOfTheModuleWithoutReadingThem) {
    folder_.write("outside/broken.yml", "a: [\n"); // a syntax finding, were it read
    if (!linked(outside() / "broken.yml", modules() / "Equips" / "sword.yml") ||
        !linked(outside() / "Gems", modules() / "Gems"))
        GTEST_SKIP() << "no symbolic links here";
    linked(modules() / "Templates" / "staff.yml", modules() / "Templates" / "same.yml");
    const ContentCatalogue catalogue = buildCatalogueAt(root());
    const ModuleCheck check = checkModule(catalogue);
    std::vector<std::string> lines;
    for (const FindingsAt& place : check.places)
        for (const Finding& finding : place.findings)
            lines.push_back(displayPath(pathOf(catalogue, place)) + ": " + finding.message);
    const fs::path gems = modules() / "Gems";
    EXPECT_THAT(lines,
                ::testing::UnorderedElementsAre(
                    displayPath(modules() / "Equips" / "sword.yml") + ": “" +
                        displayPath(modules() / "Equips" / "sword.yml") +
                        "” 是指向模块之外的链接：" + displayPath(outside() / "broken.yml") +
                        "，未读取",
                    displayPath(gems) + ": “" + displayPath(gems) + "” 是指向模块之外的链接：" +
                        displayPath(outside() / "Gems") + "，未读取其中的文件"));
}

// A link that leads round to itself is named as what it is.
TEST_F(SafeFiles, ALoopOfLinksIsNamedAsALoop) {
    if (!linked(modules() / "Equips" / "self.yml", modules() / "Equips" / "self.yml"))
        GTEST_SKIP() << "no symbolic links here";
    const auto link = linkOutside(root(), modules() / "Equips" / "self.yml");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->loop);
    EXPECT_EQ(messages::linkOutsideReason(*link),
              "“" + displayPath(modules() / "Equips" / "self.yml") +
                  "” 是绕回自身的链接（链接成环）");
}

TEST(ModuleLinks, TheModuleOfAFileIsTheFolderAboveItsModulesFolder) {
    const fs::path top = fs::absolute(fs::path("a") / "m");
    EXPECT_EQ(moduleRootOf(top / "Modules" / "Equip" / "Equips" / "x.yml"), top);
    EXPECT_EQ(moduleRootOf(top / "Modules" / "x.yml"), top);
    EXPECT_EQ(moduleRootOf(top / "loose" / "x.yml"), top / "loose");
}

} // namespace
} // namespace kestrune
