// The module as a whole in the window: opening what a box names, who names
// a file, and renaming a file with its references.
#include "choice_box.h"
#include "line_breaks.h"
#include "main_window.h"
#include "module_references.h"
#include "record_panel.h"
#include "tab_bar.h"
#include "temp_folder.h"
#include "window_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace kestrune;
using namespace kestrune::ui;
using kestrune::ui::testing::ContentTree;

namespace {

constexpr std::string_view kSword = "name: 铁剑\n"
                                    "type: iron_sword\n"
                                    "equip-type: 剑\n"
                                    "need-level: 10\n"
                                    "need-class: knight\n"
                                    "template: t1 # 剑的模板\n"
                                    "template-not-appraisal: t1\n"
                                    "can-reset: TRUE\n"
                                    "streng: 'false'\n"
                                    "gem: {driller: 'true'}\n"
                                    "entry: {basic: atk, random: fire}\n"
                                    "introduce: [一, 二]\n";

} // namespace

class ModuleLinksTest : public QObject, kestrune::ui::testing::WindowFixture {
    Q_OBJECT

private:
    void open() {
        QVERIFY(openWindow());
        QTRY_VERIFY_WITH_TIMEOUT(window_->references()->isReady(), 10000);
    }
    QString fileBoxText(const char* box) const { return named<ChoiceBox>(box)->currentText(); }
    void pressF12(const char* box) {
        QTest::keyClick(named<ChoiceBox>(box)->lineEdit(), Qt::Key_F12);
    }

private slots:
    void init() {
        tree_ = std::make_unique<ContentTree>();
        tree_->add("Equip/Equips/sword.yml", kSword);
        tree_->add("Equip/Templates/t1.yml", "name: 模板\nlore: []\n");
        tree_->add("Equip/Entry/Basic/atk.yml", "entries: [攻击 +5]\n");
        tree_->add("Equip/Entry/Random/fire.yml", "entries: []\n");
        tree_->add("Equip/Gems/ruby.yml", "name: 红宝石\ntemplate: t1\nentry: atk\n");
        tree_->add("Occupation/Occupation/knight.yml");
    }
    void cleanup() {
        window_.reset();
        tree_.reset();
    }

    void aBoxOpensTheFileItNamesAndAltLeftComesBack() {
        open();
        clickTab(0);
        pick("cbb1", QStringLiteral("sword"));
        pressF12("cbb5");
        QVERIFY(window_->frame0()->button(1)->isChecked());
        QCOMPARE(fileBoxText("templateFile"), QStringLiteral("t1"));
        QCOMPARE(named<QLineEdit>("templateName")->text(), QStringLiteral("模板"));

        // The random entry, in the entry panel's other category.
        QTest::keyClick(window_.get(), Qt::Key_Left, Qt::AltModifier);
        QVERIFY(window_->frame0()->button(0)->isChecked());
        QCOMPARE(fileBoxText("cbb1"), QStringLiteral("sword"));
        pressF12("cbb9");
        QVERIFY(window_->frame0()->button(2)->isChecked());
        QCOMPARE(named<QComboBox>("entryCategory")->currentText(), QStringLiteral("随机词条"));
        QCOMPARE(fileBoxText("entryFile"), QStringLiteral("fire"));

        // Class files have no panel: nothing happens.
        QTest::keyClick(window_.get(), Qt::Key_Left, Qt::AltModifier);
        pressF12("cbb7");
        QVERIFY(window_->frame0()->button(0)->isChecked());
        QVERIFY(notifier_->notices.empty());
    }

    void aTemplateSaysWhoNamesItAndTheCountFollowsSaves() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("t1"));
        QLabel* usedBy = named<QLabel>("templateUsedBy");
        QVERIFY(usedBy->isVisible());
        QVERIFY(usedBy->text().contains(QStringLiteral("被 2 个文件引用")));

        // The gem stops naming it.
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        auto* gemTemplate = named<ChoiceBox>("gemTemplate");
        gemTemplate->setEditText(QStringLiteral("新建文件"));
        QTest::mouseClick(named<QPushButton>("gemWrite"), Qt::LeftButton);
        clickTab(1);
        QVERIFY(usedBy->text().contains(QStringLiteral("被 1 个文件引用")));

        // Files that other programs add, change or remove count too.
        tree_->add("Equip/Gems/opal.yml", "template: t1\n");
        QTRY_VERIFY_WITH_TIMEOUT(usedBy->text().contains(QStringLiteral("被 2 个文件引用")), 5000);
        std::filesystem::remove(tree_->equipFile("sword"));
        QTRY_VERIFY_WITH_TIMEOUT(usedBy->text().contains(QStringLiteral("被 1 个文件引用")), 5000);
    }

    // Choosing the other kind of entry gives a fresh form: the line no longer
    // speaks of the entry shown before.
    void theUsedByLineGoesWithTheFileItCounted() {
        open();
        clickTab(2);
        pick("entryFile", QStringLiteral("atk"));
        QLabel* usedBy = named<QLabel>("basicEntryUsedBy");
        QVERIFY(usedBy->isVisible());
        QVERIFY(usedBy->text().contains(QStringLiteral("被 2 个文件引用")));
        auto* category = named<QComboBox>("entryCategory");
        category->setCurrentIndex(1);
        emit category->activated(1);
        QVERIFY(!usedBy->isVisible());
    }

    // Ctrl+Z after F2 moves the file back and gives every file that named it
    // its bytes back; the lists and the count follow; Ctrl+Shift+Z renames
    // it again.
    void aRenameIsUndoneAsOneChange() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("t1"));
        const auto modules = tree_->folder().path() / "Modules" / "Equip";
        const std::string sword = kestrune::testing::readBytes(tree_->equipFile("sword"));
        const std::string ruby = kestrune::testing::readBytes(modules / "Gems" / "ruby.yml");
        notifier_->texts = {QStringLiteral("长剑模板")};
        notifier_->answers = {Answer::Yes};
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QVERIFY(std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));

        auto* lore = named<QPlainTextEdit>("templateLore");
        QTest::keyClick(lore, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(std::filesystem::exists(modules / "Templates" / "t1.yml"));
        QVERIFY(!std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));
        QCOMPARE(kestrune::testing::readBytes(tree_->equipFile("sword")), sword);
        QCOMPARE(kestrune::testing::readBytes(modules / "Gems" / "ruby.yml"), ruby);
        QCOMPARE(fileBoxText("templateFile"), QStringLiteral("t1"));
        const auto* files = named<ChoiceBox>("templateFile");
        QVERIFY(files->findText(QStringLiteral("t1")) >= 0);
        QVERIFY(files->findText(QStringLiteral("长剑模板")) < 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            named<QLabel>("templateUsedBy")->text().contains(QStringLiteral("被 2 个文件引用")),
            5000);

        QTest::keyClick(lore, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));
        QCOMPARE(fileBoxText("templateFile"), QStringLiteral("长剑模板"));
    }

    void renamingATemplateRewritesWhatNamesItKeepingComments() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("t1"));
        notifier_->texts = {QStringLiteral("长剑模板")};
        notifier_->answers = {Answer::Yes};
        // While the notice shows, the panel holds the renamed file, named by
        // the files that named the old one.
        bool looked = false;
        notifier_->whileShown = [&] {
            looked = true;
            QCOMPARE(fileBoxText("templateFile"), QStringLiteral("长剑模板"));
            QVERIFY(!named<QLabel>("templateFolderLine")->isVisible());
            QCOMPARE(named<QLabel>("templateUsedBy")->text(),
                     QStringLiteral("<a href=\"#\">被 2 个文件引用</a>"));
        };
        QTest::keyClick(window_.get(), Qt::Key_F2);
        notifier_->whileShown = nullptr;
        QVERIFY(looked);
        QCOMPARE(notifier_->questions.size(), std::size_t{2}); // the name, then the changes
        QVERIFY(notifier_->questions.back().contains(QStringLiteral("sword.yml（template、")));
        QCOMPARE(notifier_->lastText(), QStringLiteral("已重命名，并改写了 2 个引用它的文件"));
        const auto modules = tree_->folder().path() / "Modules" / "Equip";
        QVERIFY(std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));
        QVERIFY(!std::filesystem::exists(modules / "Templates" / "t1.yml"));
        const std::string gem = kestrune::testing::withOwnLines(
            kestrune::testing::readBytes(modules / "Gems" / "ruby.yml"));
        QVERIFY(gem.find("template: 长剑模板\n") != std::string::npos);
        // The equipment file is not put through its 17-key rewrite.
        const std::string sword = kestrune::testing::withOwnLines(
            kestrune::testing::readBytes(tree_->equipFile("sword")));
        QVERIFY(sword.find("template: 长剑模板 # 剑的模板\n") != std::string::npos);
        // Only the value changes: the flag keeps its spelling and its key.
        QVERIFY(sword.find("can-reset: TRUE\n") != std::string::npos);
        QCOMPARE(fileBoxText("templateFile"), QStringLiteral("长剑模板"));

        // The equipment's lists, read at start, offer the new name too.
        clickTab(0);
        const auto* templates = named<ChoiceBox>("cbb5")->model();
        QVERIFY(!templates
                     ->match(templates->index(0, 0), Qt::DisplayRole, QStringLiteral("长剑模板"), 1,
                             Qt::MatchExactly)
                     .isEmpty());
        QVERIFY(templates
                    ->match(templates->index(0, 0), Qt::DisplayRole, QStringLiteral("t1"), 1,
                            Qt::MatchExactly)
                    .isEmpty());
        clickTab(1);

        // A name taken, case ignored, is refused and nothing changes.
        tree_->add("Equip/Templates/Other.yml", "name: x\n");
        notifier_->texts = {QStringLiteral("other")};
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QVERIFY(notifier_->lastText().startsWith(QStringLiteral("未能重命名\n")));
        QVERIFY(std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));
    }

    // The rename reads the module as it is: a file made since the window
    // opened, a file renamed by the editor itself, a file another program
    // rewrote in place.
    void aRenamePlansFromTheModuleAsItIsNow() {
        open();
        tree_->add("Equip/Templates/t2.yml", "name: 新模板\n");
        clickTab(1);
        QTRY_VERIFY_WITH_TIMEOUT(
            named<ChoiceBox>("templateFile")->findText(QStringLiteral("t2")) >= 0, 5000);
        pick("templateFile", QStringLiteral("t2"));
        // Rewritten in place (same file) to name t2, as an editor that
        // truncates and writes does.
        const auto gem = tree_->folder().path() / "Modules" / "Equip" / "Gems" / "ruby.yml";
        {
            std::ofstream out(gem, std::ios::binary | std::ios::trunc);
            out << "name: 红宝石\ntemplate: t2 # 改过\nentry: atk\n";
        }
        // The index sees the file change though its folder did not.
        QTRY_COMPARE_WITH_TIMEOUT(named<QLabel>("templateUsedBy")->text(),
                                  QStringLiteral("<a href=\"#\">被 1 个文件引用</a>"), 5000);
        for (const char* name : {"t3", "t4"}) {
            notifier_->texts = {QString::fromLatin1(name)};
            notifier_->answers = {Answer::Yes};
            QTest::keyClick(window_.get(), Qt::Key_F2);
            QCOMPARE(notifier_->lastText(), QStringLiteral("已重命名，并改写了 1 个引用它的文件"));
            QCOMPARE(fileBoxText("templateFile"), QString::fromLatin1(name));
        }
        QCOMPARE(kestrune::testing::readBytes(gem),
                 "name: 红宝石\ntemplate: t4 # 改过\nentry: atk\n");
        // The equipment still names t1, which was not renamed.
        QVERIFY(kestrune::testing::readBytes(tree_->equipFile("sword")).find("template: t1 #") !=
                std::string::npos);
    }

    // A template's gems are names of gem files: F12 on a line opens that gem.
    void aLineOfATemplatesGemsOpensThatGem() {
        tree_->add("Equip/Templates/t1.yml", "name: 模板\ngems: [ruby, 蓝宝石]\n");
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("t1"));
        auto* gems = named<QPlainTextEdit>("templateGems");
        QCOMPARE(gems->toPlainText(), QStringLiteral("ruby\n蓝宝石\n"));
        gems->setFocus();
        gems->moveCursor(QTextCursor::Start);
        QTest::keyClick(gems, Qt::Key_F12);
        QVERIFY(window_->panel(3)->isVisible());
        QCOMPARE(fileBoxText("gemFile"), QStringLiteral("ruby"));
        // Who names the gem shows there.
        QTRY_COMPARE(named<QLabel>("gemUsedBy")->text(),
                     QStringLiteral("<a href=\"#\">被 1 个文件引用</a>"));
    }
};

QTEST_MAIN(ModuleLinksTest)
#include "module_links_test.moc"
