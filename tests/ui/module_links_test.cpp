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
#include <QPushButton>
#include <QTest>

#include <filesystem>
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

    void renamingATemplateRewritesWhatNamesItKeepingComments() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("t1"));
        notifier_->texts = {QStringLiteral("长剑模板")};
        notifier_->answers = {Answer::Yes};
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QCOMPARE(notifier_->questions.size(), std::size_t{2}); // the name, then the changes
        QVERIFY(notifier_->questions.back().contains(QStringLiteral("sword.yml（template、")));
        QCOMPARE(notifier_->lastText(), QStringLiteral("已重命名，并改写了 2 个引用它的文件"));
        const auto modules = tree_->folder().path() / "Modules" / "Equip";
        QVERIFY(std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));
        QVERIFY(!std::filesystem::exists(modules / "Templates" / "t1.yml"));
        const std::string gem = kestrune::testing::fromPlatformLines(
            kestrune::testing::readBytes(modules / "Gems" / "ruby.yml"));
        QVERIFY(gem.find("template: 长剑模板\n") != std::string::npos);
        // The equipment file is not put through its 17-key rewrite.
        const std::string sword = kestrune::testing::fromPlatformLines(
            kestrune::testing::readBytes(tree_->equipFile("sword")));
        QVERIFY(sword.find("template: 长剑模板 # 剑的模板\n") != std::string::npos);
        // Only the value changes: the flag keeps its spelling and its key.
        QVERIFY(sword.find("can-reset: TRUE\n") != std::string::npos);
        QCOMPARE(fileBoxText("templateFile"), QStringLiteral("长剑模板"));

        // A name taken, case ignored, is refused and nothing changes.
        tree_->add("Equip/Templates/Other.yml", "name: x\n");
        notifier_->texts = {QStringLiteral("other")};
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QVERIFY(notifier_->lastText().startsWith(QStringLiteral("未能重命名\n")));
        QVERIFY(std::filesystem::exists(modules / "Templates" / u8"长剑模板.yml"));
    }
};

QTEST_MAIN(ModuleLinksTest)
#include "module_links_test.moc"
