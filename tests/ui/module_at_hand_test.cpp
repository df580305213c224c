// The module at hand in the window: the check's findings on the widgets,
// and a layout that stays put while the lines under the form come and go.
#include "choice_box.h"
#include "main_window.h"
#include "notifier.h"
#include "record_form.h"
#include "record_panel.h"
#include "search_box.h"
#include "tab_bar.h"
#include "temp_folder.h"
#include "window_test_support.h"
#include "wine.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <vector>

using namespace kestrune;
using namespace kestrune::ui;
using kestrune::ui::testing::ContentTree;
using kestrune::ui::testing::pickFromList;
using kestrune::ui::testing::typeText;

class ModuleAtHandTest : public QObject, kestrune::ui::testing::WindowFixture {
    Q_OBJECT

private:
    void open() { QVERIFY(openWindow()); }
    std::size_t rowOf(int tab, const char* widget) const {
        const RecordKind& kind = window_->panel(tab)->kind();
        for (std::size_t i = 0; i < kind.fields.size(); ++i)
            if (kind.fields[i].widget == widget)
                return i;
        return 0;
    }
    std::filesystem::path gemFile(std::string_view name) const {
        return tree_->folder().path() / "Modules" / "Equip" / "Gems" /
               std::filesystem::path(std::u8string(name.begin(), name.end()) + u8".yml");
    }
    QStringList problemsOf(int tab, const char* widget) const {
        return window_->panel(tab)->form()->problemsOf(rowOf(tab, widget));
    }
    void typeFileName(const char* box, const QString& name) {
        auto* files = named<ChoiceBox>(box);
        files->lineEdit()->clear();
        files->setFocus();
        typeText(files->lineEdit(), name);
    }
    void choose(const char* box, const QString& name) {
        auto* choices = named<QComboBox>(box);
        const int row = choices->findText(name);
        QVERIFY2(row >= 0, qPrintable(name));
        pickFromList(choices, row);
    }

private slots:
    void init() {
        tree_ = std::make_unique<ContentTree>();
        tree_->add("Equip/Templates/sword.yml", "name: 剑\nlore: []\ngems: [ruby]\n");
        tree_->add("Equip/Entry/Basic/atk.yml", "entries: [攻击 +5]\n");
        tree_->add("Equip/Gems/ruby.yml", "name: 红宝石\ntemplate: sword\nentry: atk\n");
        tree_->add("Equip/Gems/lost.yml", "name: 失落\ntemplate: gone\nentry: atk\n");
        tree_->add("Equip/Equips/iron.yml",
                   "name: 铁剑\ntype: iron\ndamage: 6\nequip-type: 剑\nneed-level: 10\n"
                   "need-class: knight\nreset: 'true'\nstreng: 'true'\ngem:\n  driller: 'true'\n"
                   "template: sword\ntemplate-not-appraisal: sword\nunbreakable: 'false'\n"
                   "custom-model-data: 1001\nhide: 63\nentry:\n  basic: atk\n  random: fire\n"
                   "custom: [glow]\nintroduce: []\n");
        tree_->add("Equip/Entry/Random/fire.yml", "entries: []\n");
        tree_->add("Occupation/Occupation/knight.yml");
    }
    void cleanup() {
        window_.reset();
        tree_.reset();
    }

    // A reference to no file shows on its box as the gem loads, and goes
    // when the user picks a file that exists.
    void aLoadedFilesFindingsShowOnTheirWidgetsAndFollowTheForm() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("lost"));
        auto* line = named<QLabel>("gemProblems");
        QVERIFY(line->isVisible());
        QVERIFY2(line->text().contains(QStringLiteral("1 个问题")), qPrintable(line->text()));
        QVERIFY(line->toolTip().contains(QStringLiteral("[dangling-reference]")));
        QCOMPARE(problemsOf(3, "gemTemplate").size(), 1);
        QVERIFY(named("gemTemplate")->toolTip().contains(QStringLiteral("“gone”")));
        QVERIFY(problemsOf(3, "gemEntry").isEmpty());

        choose("gemTemplate", QStringLiteral("sword"));
        QVERIFY(problemsOf(3, "gemTemplate").isEmpty());
        QVERIFY(line->text().isEmpty());
        // Typed rather than picked, a name of no file is found at once.
        auto* entry = named<ChoiceBox>("gemEntry");
        entry->lineEdit()->selectAll();
        typeText(entry->lineEdit(), QStringLiteral("atk2"));
        QCOMPARE(problemsOf(3, "gemEntry").size(), 1);
        QVERIFY(line->text().contains(QStringLiteral("1 个问题")));
        QVERIFY(notifier_->notices.empty());

        // Back from another tab, a file named that has come since is found.
        notifier_->answers.push_back(Answer::Discard);
        pick("gemFile", QStringLiteral("lost"));
        QCOMPARE(problemsOf(3, "gemTemplate").size(), 1);
        clickTab(1);
        typeFileName("templateFile", QStringLiteral("gone"));
        QTest::mouseClick(named<QPushButton>("templateWrite"), Qt::LeftButton);
        QVERIFY(std::filesystem::exists(tree_->folder().path() / "Modules" / "Equip" / "Templates" /
                                        "gone.yml"));
        clickTab(3);
        QVERIFY(problemsOf(3, "gemTemplate").isEmpty());
        QVERIFY(line->text().isEmpty());
    }

    // Before any save, the equipment panel says what its save will reset
    // and drop; the save itself asks nothing.
    void theEquipmentPanelSaysWhatItsSaveWillChange() {
        open();
        clickTab(0);
        pick("cbb1", QStringLiteral("iron"));
        auto* line = named<QLabel>("equipmentProblems");
        QVERIFY2(line->text().contains(QStringLiteral("3 个问题")), qPrintable(line->toolTip()));
        for (const char* said :
             {"“damage” 的值 6 将改为 0", "“custom-model-data” 的值 1001 将改为 0",
              "“custom” 的值 序列 将改为 []"})
            QVERIFY2(line->toolTip().contains(QString::fromUtf8(said)), said);
        QTest::mouseClick(named<QPushButton>("writeButton"), Qt::LeftButton);
        QVERIFY(notifier_->questions.empty());
    }

    // A new gem names no template or entry, and a form with nothing in it
    // shows nothing until the user types.
    void aNewGemStartsWithoutReferences() {
        open();
        clickTab(3);
        QCOMPARE(named<QComboBox>("gemTemplate")->currentText(), QString());
        QCOMPARE(named<QComboBox>("gemEntry")->currentText(), QString());
        QVERIFY(named<QLabel>("gemProblems")->text().isEmpty());
    }

    // The used-by and problems lines have their place whether they say
    // anything or not: the form does not move.
    void theFormStaysPutWhenTheLinesUnderItComeAndGo() {
        open();
        for (const int tab : {1, 3}) {
            clickTab(tab);
            RecordPanel* panel = window_->panel(tab);
            const QWidget* write = panel->form()->widget(panel->kind().fields.size() - 1);
            const QPoint empty = write->mapTo(window_.get(), QPoint(0, 0));
            pick(tab == 1 ? "templateFile" : "gemFile",
                 tab == 1 ? QStringLiteral("sword") : QStringLiteral("lost"));
            const char* usedBy = tab == 1 ? "templateUsedBy" : "gemUsedBy";
            QTRY_VERIFY_WITH_TIMEOUT(named<QLabel>(usedBy)->isVisible(), 5000);
            QCOMPARE(write->mapTo(window_.get(), QPoint(0, 0)), empty);
        }
    }

    // Without a Gems folder the gem panel says so beside its write button
    // and is laid out as with one.
    void aMissingFolderLeavesThePanelAsItWas() {
        const auto geometries = [this] {
            clickTab(3);
            std::vector<QRect> placed;
            for (const char* name : {"gemIntroduce", "gemCustom", "gemOther", "gemWrite"})
                placed.emplace_back(named(name)->mapTo(window_.get(), QPoint(0, 0)),
                                    named(name)->size());
            return placed;
        };
        open();
        const std::vector<QRect> withFolder = geometries();
        window_.reset();
        std::filesystem::remove_all(tree_->folder().path() / "Modules" / "Equip" / "Gems");
        open();
        const std::vector<QRect> without = geometries();
        auto* line = named<QLabel>("gemFolderLine");
        QVERIFY(line->isVisible());
        QVERIFY2(line->toolTip().startsWith(QStringLiteral("文件夹不存在：")),
                 qPrintable(line->toolTip()));
        QCOMPARE(without, withFolder);
    }

    // The editor reads its lists unsorted and sorts them once it has
    // painted: the first box to show a list shows it in catalogue order.
    void listsReadUnsortedAreInOrderWhenFirstShown() {
        for (const char* name : {"zeta", "Alpha", "beta"})
            tree_->add(std::string("Equip/Templates/") + name + ".yml", "name: x\n");
        catalogue_ = CatalogueReading(tree_->folder().path(), 1, NameOrder::Later).finish();
        notifier_ = std::make_unique<kestrune::ui::testing::RecordingNotifier>();
        window_ = std::make_unique<MainWindow>(catalogue_, *notifier_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        clickTab(1);
        QStringList names;
        for (int row = 0; row < named<QComboBox>("templateFile")->count(); ++row)
            names.push_back(named<QComboBox>("templateFile")->itemText(row));
        QCOMPARE(names, QStringList({QStringLiteral("新建文件"), QStringLiteral("Alpha"),
                                     QStringLiteral("beta"), QStringLiteral("sword"),
                                     QStringLiteral("zeta")}));
    }

    // Ctrl+Tab and Ctrl+PgDn go round the tabs and their reverse back,
    // Alt+1 … Alt+4 choose one, each as a click: a panel with unsaved
    // changes asks before it is left, and keeps its tab when kept.
    void theTabKeysGoRoundTheTabsAsClicksDo() {
        open();
        const auto chosen = [this] {
            for (int tab = 0; tab < 4; ++tab)
                if (window_->panel(tab)->isVisible())
                    return tab;
            return -1;
        };
        const struct {
            QKeyCombination keys;
            int tab;
        } presses[] = {
            {Qt::CTRL | Qt::Key_Tab, 0},      {Qt::CTRL | Qt::Key_Tab, 1},
            {Qt::CTRL | Qt::Key_PageDown, 2}, {Qt::CTRL | Qt::Key_PageDown, 3},
            {Qt::CTRL | Qt::Key_Tab, 0},      {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 3},
            {Qt::CTRL | Qt::Key_PageUp, 2},   {Qt::ALT | Qt::Key_2, 1},
            {Qt::ALT | Qt::Key_4, 3},         {Qt::ALT | Qt::Key_1, 0},
        };
        for (const auto& press : presses) {
            QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                   : window_.get(),
                            press.keys.key(), press.keys.keyboardModifiers());
            QCOMPARE(chosen(), press.tab);
            QVERIFY(window_->frame0()->button(press.tab)->isChecked());
        }
        // From a box of several lines, whose own Ctrl+Tab would move the focus.
        QTest::keyClick(window_.get(), Qt::Key_2, Qt::AltModifier);
        auto* lore = named<QPlainTextEdit>("templateLore");
        lore->setFocus();
        typeText(lore, QStringLiteral("未保存"));
        notifier_->answers.push_back(Answer::Cancel);
        QTest::keyClick(lore, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(notifier_->questions.size(), std::size_t{1});
        QCOMPARE(chosen(), 1);
        QVERIFY(window_->frame0()->button(1)->isChecked());
    }

    // After Ctrl+P or F12 opens a file, the typing goes to the form's first
    // field; Ctrl+P and the file box start on the file shown.
    void openingAFileFromTheKeyboardLeavesTheFocusInTheForm() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        auto* list = window_->findChild<QListView*>(QStringLiteral("quickOpenList"));
        QVERIFY(list != nullptr && list->isVisible());
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("ruby"));
        QTest::keyClicks(window_->findChild<QLineEdit*>(QStringLiteral("quickOpenFilter")),
                         QStringLiteral("lost"));
        QTest::keyClick(window_->findChild<QLineEdit*>(QStringLiteral("quickOpenFilter")),
                        Qt::Key_Return);
        QCOMPARE(named<QComboBox>("gemFile")->currentText(), QStringLiteral("lost"));
        QCOMPARE(QApplication::focusWidget(), named("gemName"));

        auto* files = named<QComboBox>("gemFile");
        files->showPopup();
        QCOMPARE(files->view()->currentIndex().data().toString(), QStringLiteral("lost"));
        files->hidePopup();
        QCOMPARE(files->currentText(), QStringLiteral("lost"));

        // F12 on the gem's entry opens it in its panel.
        named("gemEntry")->setFocus();
        QTest::keyClick(named("gemEntry"), Qt::Key_F12);
        QCOMPARE(named<QComboBox>("entryFile")->currentText(), QStringLiteral("atk"));
        QCOMPARE(QApplication::focusWidget(), named("entryEntries"));
    }

    // 另存为 writes the form, edits included, under a new name and shows
    // that file; the file it came from keeps its bytes. A name that exists,
    // case ignored, and a name the rules refuse write nothing.
    void saveAsWritesTheFormUnderANewNameAndLeavesTheOriginal() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        const std::string original = kestrune::testing::readBytes(gemFile("ruby"));
        auto* name = named<QLineEdit>("gemName");
        name->selectAll();
        typeText(name, QStringLiteral("红宝石二"));
        // No file comes: counted, since Windows takes RUBY.yml for ruby.yml.
        const auto files = [this] {
            std::size_t count = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(
                     tree_->folder().path() / "Modules" / "Equip" / "Gems"))
                ++count;
            return count;
        };
        const std::size_t before = files();
        for (const char* refused : {"RUBY", "Lost", "a:b"}) {
            notifier_->texts.push_back(QString::fromUtf8(refused));
            QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(files() == before, refused);
        }
        QVERIFY(notifier_->notices[0].second.contains(QStringLiteral("“ruby.yml”")));
        QVERIFY(notifier_->notices[1].second.contains(QStringLiteral("“lost.yml”")));
        QCOMPARE(notifier_->notices.size(), std::size_t{3});

        notifier_->texts.push_back(QStringLiteral("ruby2"));
        QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(kestrune::testing::readBytes(gemFile("ruby")), original);
        const std::string copy = kestrune::testing::readBytes(gemFile("ruby2"));
        QVERIFY2(copy.find("name: 红宝石二") != std::string::npos, copy.c_str());
        QVERIFY(copy.find("template: sword") != std::string::npos);
        QCOMPARE(named<QComboBox>("gemFile")->currentText(), QStringLiteral("ruby2"));
        QVERIFY(named<QComboBox>("gemFile")->findText(QStringLiteral("ruby2")) >= 0);
        QVERIFY(!window_->panel(3)->isModified());
    }

    // 删除 names every file that names the file, read from disk now, and a
    // "no" leaves it; a "yes" moves it to the trash, the lists lose it, and
    // Ctrl+Z brings it back byte for byte.
    void deleteAsksThenMovesTheFileToTheTrashAndUndoBringsItBack() {
        const QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        const std::filesystem::path ruby = gemFile("ruby");
        const std::string bytes = kestrune::testing::readBytes(ruby);
        // Named since the start, by a file the lists do not know yet.
        tree_->add("Equip/Templates/axe.yml", "name: 斧\ngems: [opal, ruby]\n");

        // The file box's menu has the file's 删除… in place of its text's own.
        const auto menuTexts = [this](int tab) {
            RecordForm* form = window_->panel(tab)->form();
            QMenu* menu = form->fileBox()->lineEdit()->createStandardContextMenu();
            emit form->menuMade(menu, form->kind().fileBox());
            QStringList texts;
            for (const QAction* action : menu->actions())
                if (action->text().contains(QStringLiteral("删除")) ||
                    action->text() == QCoreApplication::translate("QLineEdit", "Delete"))
                    texts.push_back(action->text());
            delete menu;
            return texts;
        };
        QCOMPARE(menuTexts(3), QStringList({QStringLiteral("删除…")}));

        // The box itself may hold the focus, as after a pick from its list.
        notifier_->answers.push_back(Answer::No);
        QTest::keyClick(named<ChoiceBox>("gemFile"), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(notifier_->questions.size(), std::size_t{1});
        const QString& question = notifier_->questions.back();
        QVERIFY2(question.contains(QStringLiteral("仍有 2 个文件引用它")), qPrintable(question));
        QVERIFY(question.contains(QStringLiteral("模板 axe（gems）")));
        QVERIFY(question.contains(QStringLiteral("模板 sword（gems）")));
        QVERIFY(std::filesystem::exists(ruby));

        notifier_->answers.push_back(Answer::Yes);
        QTest::keyClick(named<ChoiceBox>("gemFile")->lineEdit(), Qt::Key_Delete, Qt::ShiftModifier);
        if (kestrune::testing::runningUnderWine() && std::filesystem::exists(ruby)) {
            // Wine has no recycle bin to move to: the editor says so, and the file stays.
            QVERIFY(
                notifier_->lastText().startsWith(QStringLiteral("未能把 “ruby.yml” 移到回收站")));
            QSKIP("Wine does not move files to a recycle bin (Not implemented)");
        }
        QVERIFY2(!std::filesystem::exists(ruby), qPrintable(notifier_->lastText()));
#ifndef _WIN32 // the recycle bin of Windows is not a folder a test can look into
        const QString trashed = data.path() + QStringLiteral("/Trash/files/ruby.yml");
        QVERIFY2(QFile::exists(trashed), qPrintable(trashed));
        QCOMPARE(kestrune::testing::readBytes(std::filesystem::path(trashed.toStdWString())),
                 bytes);
#endif
        QCOMPARE(named<QComboBox>("gemFile")->findText(QStringLiteral("ruby")), -1);
        QCOMPARE(named<QComboBox>("gemFile")->currentText(), QString());

        QTest::keyClick(named("gemName"), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(kestrune::testing::readBytes(ruby), bytes);
        QVERIFY(named<QComboBox>("gemFile")->findText(QStringLiteral("ruby")) >= 0);
        QCOMPARE(named<QComboBox>("gemFile")->currentText(), QStringLiteral("ruby"));
        qunsetenv("XDG_DATA_HOME");
    }

    // Ctrl+Shift+F finds a text in every file, § codes left out if asked,
    // and Return opens the file found at the widget of its key, the text
    // selected; a class file has no panel and cannot be picked.
    void theSearchFindsValuesInEveryFileAndOpensTheOneFound() {
        tree_->add("Equip/Gems/coded.yml", "name: §c红§l宝石\n");
        tree_->add("Occupation/Occupation/knight.yml", "title: 红宝骑士\n");
        open();
        clickTab(1);
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        SearchBox* search = window_->searchBox();
        QVERIFY(search != nullptr && search->isVisible());
        const auto found = [&] {
            QStringList lines;
            for (int row = 0; row < search->results()->count(); ++row)
                lines.push_back(search->results()->item(row)->text());
            return lines;
        };
        typeText(search->query(), QStringLiteral("红宝"));
        QTRY_VERIFY(search->lastSearch().text == "红宝" && !search->isSearching());
        QCOMPARE(found(), QStringList({QStringLiteral("职业 knight · title · 红宝骑士"),
                                       QStringLiteral("宝石 coded · name · §c红§l宝石"),
                                       QStringLiteral("宝石 ruby · name · 红宝石")}));
        QVERIFY(!(search->results()->item(0)->flags() & Qt::ItemIsEnabled));
        search->ignoreCodes()->setChecked(false);
        QTRY_VERIFY(!search->isSearching());
        QCOMPARE(found().size(), 2);

        // The first that can be opened is chosen; Down moves to the next.
        QTest::keyClick(search->query(), Qt::Key_Down);
        QTest::keyClick(search->query(), Qt::Key_Return);
        QVERIFY(!search->isVisible());
        QVERIFY(window_->panel(3)->isVisible());
        QCOMPARE(named<QComboBox>("gemFile")->currentText(), QStringLiteral("ruby"));
        QCOMPARE(QApplication::focusWidget(), named("gemName"));
        QCOMPARE(named<QLineEdit>("gemName")->selectedText(), QStringLiteral("红宝"));
    }
};

QTEST_MAIN(ModuleAtHandTest)
#include "module_at_hand_test.moc"
