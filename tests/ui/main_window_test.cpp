// The editor window driven as a user drives it: tabs, the form, picking,
// typing, writing, and the notices.
#include "choice_box.h"
#include "form_widgets.h"
#include "line_breaks.h"
#include "main_window.h"
#include "path_text.h"
#include "qt_text.h"
#include "qt_translations.h"
#include "record_form.h"
#include "record_panel.h"
#include "tab_bar.h"
#include "temp_folder.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace kestrune;
using namespace kestrune::ui;
using kestrune::ui::testing::ContentTree;
using kestrune::ui::testing::pickFromList;
using kestrune::ui::testing::typeText;

namespace {

constexpr std::string_view kSword = "name: 铁剑\n"
                                    "type: iron_sword\n"
                                    "equip-type: 剑\n"
                                    "need-level: 10\n"
                                    "need-class: knight\n"
                                    "template: t1\n"
                                    "template-not-appraisal: t1\n"
                                    "can-reset: TRUE\n"
                                    "streng: 'false'\n"
                                    "gem: {driller: 'true'}\n"
                                    "entry: {basic: atk, random: fire}\n"
                                    "introduce: [一, 二]\n";

// A file the editor wrote, its line breaks read as the platform writes them.
QString fileText(const std::filesystem::path& path) {
    return QString::fromStdString(
        kestrune::testing::fromPlatformLines(kestrune::testing::readBytes(path)));
}

} // namespace

class MainWindowTest : public QObject, kestrune::ui::testing::WindowFixture {
    Q_OBJECT

private:
    // A window over a small content tree, with the equipment tab chosen
    // unless `chooseTab` is false.
    void open(bool chooseTab = true) {
        QVERIFY(openWindow());
        if (chooseTab)
            clickTab(0);
    }
    // The form's widgets, found by their names as a user's tools find them.
    QWidget* form() const {
        return window_->findChild<RecordForm*>(QStringLiteral("equipmentForm"));
    }
    ChoiceBox* box(const char* name) const {
        return window_->findChild<ChoiceBox*>(QString::fromLatin1(name));
    }
    QLineEdit* field(const char* name) const {
        return window_->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPlainTextEdit* description() const {
        return window_->findChild<QPlainTextEdit*>(QStringLiteral("text1"));
    }
    QPushButton* writeButton() const {
        return window_->findChild<QPushButton*>(QStringLiteral("writeButton"));
    }
    void pickMainFile(const QString& name) {
        const int row = box("cbb1")->findText(name);
        QVERIFY2(row >= 0, qPrintable(name));
        pickFromList(box("cbb1"), row);
    }
    void setMainFileText(const QString& name) {
        box("cbb1")->lineEdit()->clear();
        box("cbb1")->setFocus();
        typeText(box("cbb1")->lineEdit(), name);
    }
    void write() { QTest::mouseClick(writeButton(), Qt::LeftButton); }

private slots:
    void init() {
        tree_ = std::make_unique<ContentTree>();
        tree_->add("Equip/Equips/sword.yml", kSword);
        tree_->add("Equip/Equips/铁剑.yml", kSword);
        tree_->add("Equip/Templates/t1.yml");
        tree_->add("Occupation/Occupation/knight.yml");
        tree_->add("Occupation/Occupation/mage.yml");
        tree_->add("Equip/Entry/Basic/atk.yml");
        tree_->add("Equip/Entry/Random/fire.yml");
    }
    void cleanup() {
        window_.reset();
        tree_.reset();
    }

    void startsWithTheTabBarAloneAtAFixedSize() {
        open(false);
        QCOMPARE(window_->windowTitle(), QStringLiteral("KestruneEditor-1.0"));
        QCOMPARE(window_->minimumSize(), QSize(540, 460));
        QCOMPARE(window_->maximumSize(), QSize(540, 460));
        const QStringList texts = {"装备编辑", "模板编辑", "装备词条", "宝石编辑"};
        for (int value = 0; value < 4; ++value) {
            QCOMPARE(window_->frame0()->button(value)->text(), texts[value]);
            QVERIFY(!window_->frame0()->button(value)->isChecked());
        }
        QVERIFY(!window_->panel(0)->isVisible());
        QVERIFY(form() == nullptr);
        QVERIFY(notifier_->notices.empty());
    }

    void tabsSwitchThePanelAndTheEquipmentTabAlwaysBuildsAFreshForm() {
        open();
        QVERIFY(window_->panel(0)->isVisible());
        QVERIFY(window_->frame0()->button(0)->isChecked());
        typeText(field("inp1"), QStringLiteral("未保存"));
        QCOMPARE(field("inp1")->text(), QStringLiteral("未保存"));

        clickTab(0); // again: the typed text is gone
        QVERIFY(field("inp1")->text().isEmpty());

        for (int value = 1; value < 4; ++value) {
            clickTab(value);
            QVERIFY(!window_->panel(0)->isVisible());
            QVERIFY(window_->frame0()->button(value)->isChecked());
            QVERIFY(!window_->frame0()->button(0)->isChecked());
        }
        clickTab(0);
        QVERIFY(window_->panel(0)->isVisible());
        QVERIFY(field("inp1")->text().isEmpty());
    }

    void aFreshFormIsEmptyAndOffersTheNameLists() {
        open();
        for (QLineEdit* field : {field("inp1"), field("inp2"), field("inp4"), field("inp5")})
            QVERIFY(field->text().isEmpty());
        QVERIFY(description()->toPlainText().isEmpty());
        const QList<ChoiceBox*> boxes = {box("cbb1"), box("cbb2"), box("cbb3"),
                                         box("cbb4"), box("cbb5"), box("cbb6"),
                                         box("cbb7"), box("cbb8"), box("cbb9")};
        for (ChoiceBox* found : boxes)
            QVERIFY(found != nullptr);
        for (ChoiceBox* box : boxes) {
            QVERIFY(box->isEditable());
            QCOMPARE(box->currentIndex(), -1);
            QVERIFY(box->currentText().isEmpty());
            QVERIFY(box->completer() == nullptr);
        }
        QCOMPARE(box("cbb1")->count(), 3);
        QCOMPARE(box("cbb1")->itemText(0), QStringLiteral("新建装备"));
        QCOMPARE(box("cbb5")->itemText(0), QStringLiteral("新建文件"));
        QCOMPARE(box("cbb8")->itemText(1), QStringLiteral("atk"));
        QCOMPARE(box("cbb2")->itemText(1), QStringLiteral("false"));
        QCOMPARE(box("cbb7")->count(), 2);
    }

    void widgetsCarryTheirNamesLabelsAndFocusOrder() {
        open();
        const QStringList order = {"inp1", "inp2", "inp4",  "inp5", "cbb7",
                                   "cbb2", "cbb3", "cbb4",  "cbb5", "cbb6",
                                   "cbb8", "cbb9", "text1", "cbb1", "writeButton"};
        // Walk the focus chain from the first field.
        QStringList seen;
        QWidget* widget = field("inp1");
        while (widget != nullptr && seen.size() < order.size()) {
            if (widget->focusPolicy() & Qt::TabFocus && widget->isVisible() &&
                form()->isAncestorOf(widget)) {
                QWidget* named = widget;
                while (named && named->objectName().isEmpty())
                    named = named->parentWidget();
                if (!seen.contains(named->objectName()))
                    seen.append(named->objectName());
            }
            widget = widget->nextInFocusChain();
        }
        QCOMPARE(seen, order);
        QCOMPARE(window_->findChild<QLineEdit*>("inp5")->accessibleName(),
                 QStringLiteral("所需等级"));
        QCOMPARE(window_->findChild<QComboBox*>("cbb6")->accessibleName(),
                 QStringLiteral("未鉴定模板"));
        QCOMPARE(window_->findChild<QPlainTextEdit*>("text1")->accessibleName(),
                 QStringLiteral("描述"));
    }

    void theWholeFormFitsTheWindowEvenWithLongNames() {
        tree_->add("Equip/Equips/" + std::string(120, 'w') + ".yml");
        open();
        const QRect inside(QPoint(0, 0), window_->size());
        for (QWidget* widget : form()->findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->isWindow())
                continue;
            const QRect rect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(rect),
                     qPrintable(widget->objectName() + " " + widget->metaObject()->className()));
        }
    }

    void pickingAMainFileLoadsIt() {
        open();
        pickMainFile(QStringLiteral("sword"));
        QCOMPARE(box("cbb1")->currentText(), QStringLiteral("sword"));
        QCOMPARE(field("inp1")->text(), QStringLiteral("铁剑"));
        QCOMPARE(field("inp5")->text(), QStringLiteral("10"));
        QCOMPARE(box("cbb2")->currentText(), QStringLiteral("true"));
        QCOMPARE(box("cbb3")->currentText(), QStringLiteral("false"));
        QCOMPARE(box("cbb8")->currentIndex(), 1);
        QCOMPARE(box("cbb9")->currentText(), QStringLiteral("fire"));
        QCOMPARE(description()->toPlainText(), QStringLiteral("一\n二\n"));
        QVERIFY(notifier_->notices.empty());

        pickMainFile(QStringLiteral("新建装备"));
        QCOMPARE(field("inp1")->text(), QStringLiteral("剑客的剑"));
        QCOMPARE(box("cbb7")->currentText(), QStringLiteral("knight"));
        QCOMPARE(description()->toPlainText(), QStringLiteral("§7普通的武器\n§7伤害不高\n"));
    }

    void typingReturnWheelAndArrowsNeitherLoadNorChangeTheText() {
        open();
        ChoiceBox* box = this->box("cbb1");
        setMainFileText(QStringLiteral("sword"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(box->currentText(), QStringLiteral("sword"));
        QVERIFY(field("inp1")->text().isEmpty());

        for (int step : {120, -120, -120}) {
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, step), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(box, &wheel);
        }
        QCOMPARE(box->currentText(), QStringLiteral("sword"));
        QVERIFY(field("inp1")->text().isEmpty());

        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(box->view()->isVisible()); // the arrow opens the list instead
        box->hidePopup();
        QCOMPARE(box->currentText(), QStringLiteral("sword"));
        QVERIFY(field("inp1")->text().isEmpty());
        QCOMPARE(box->count(), 3); // nothing typed was added

        // Leaving the field neither loads nor changes the text.
        setMainFileText(QStringLiteral("sword"));
        field("inp2")->setFocus();
        QCOMPARE(box->currentText(), QStringLiteral("sword"));
        QVERIFY(field("inp1")->text().isEmpty());
    }

    void aLoadThatStopsKeepsWhatItFilledAndSaysWhy() {
        std::string broken(kSword);
        broken.replace(broken.find("template: t1"), 12, "template: ~");
        tree_->add("Equip/Equips/sword.yml", broken);
        open();
        box("cbb5")->setEditText(QStringLiteral("before"));
        pickMainFile(QStringLiteral("sword"));
        QCOMPARE(field("inp5")->text(), QStringLiteral("10"));
        QCOMPARE(box("cbb5")->currentText(), QStringLiteral("before"));
        QCOMPARE(notifier_->notices.size(), std::size_t{1});
        QCOMPARE(notifier_->notices[0].first, QStringLiteral("提示"));
        QCOMPARE(notifier_->lastText(),
                 QStringLiteral("未能完整读取 sword.yml\n键 “template” 的值为空"));
    }

    void writingAListedNameOverwritesItAndSaysSo() {
        open();
        pickMainFile(QStringLiteral("铁剑"));
        field("inp5")->clear();
        typeText(field("inp5"), QStringLiteral("11"));
        write();
        QCOMPARE(notifier_->notices.back().first, QStringLiteral("提示"));
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        const QString written = fileText(tree_->equipFile("铁剑"));
        QVERIFY(written.contains(QStringLiteral("\nneed-level: '11'\n")));
        QVERIFY(written.contains(QStringLiteral("\nreset: 'true'\n")));
        QVERIFY(written.contains(QStringLiteral("introduce:\n- 一\n- 二\n")));
    }

    void writingANewNameCreatesTheFileButDoesNotListIt() {
        open();
        pickMainFile(QStringLiteral("新建装备"));
        setMainFileText(QStringLiteral("新的剑"));
        write();
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用新建文件\n已创建并写入"));
        QVERIFY(std::filesystem::exists(tree_->equipFile("新的剑")));
        write(); // still not listed: a new file again
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用新建文件\n已创建并写入"));
        QCOMPARE(box("cbb1")->findText(QStringLiteral("新的剑")), -1);

        // A file name differing in case only names the existing file, as on
        // Windows, and the file keeps its own name.
        setMainFileText(QStringLiteral("Sword"));
        write();
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QVERIFY(fileText(tree_->equipFile("sword")).contains(QStringLiteral("name: 剑客的剑\n")));
        const auto names = kestrune::testing::entryNames(catalogue_.folder(ListId::Equipment));
        QCOMPARE(std::count(names.begin(), names.end(), std::string("Sword.yml")), 0);
    }

    void aLinkOutOfTheModuleAndAReadOnlyFileAreNotWritten() {
        kestrune::testing::TempFolder outside;
        const auto victim = outside.write("victim.yml", "name: outside\n");
        const auto linked = tree_->equipFile("linked");
        std::error_code error;
        std::filesystem::create_symlink(victim, linked, error);
        if (error)
            QSKIP("no symbolic links here");
        open();
        pickMainFile(QStringLiteral("sword"));
        setMainFileText(QStringLiteral("linked"));
        write();
        QCOMPARE(notifier_->lastText(),
                 toQt("未成功写入\n“" + displayPath(linked) + "” 是指向模块之外的链接：" +
                      displayPath(std::filesystem::canonical(victim))));
        QCOMPARE(kestrune::testing::readBytes(victim), "name: outside\n");

        const auto sword = tree_->equipFile("sword");
        using std::filesystem::perms;
        std::filesystem::permissions(sword,
                                     perms::owner_write | perms::group_write | perms::others_write,
                                     std::filesystem::perm_options::remove);
        setMainFileText(QStringLiteral("sword"));
        write();
        std::filesystem::permissions(sword, perms::owner_write, std::filesystem::perm_options::add);
        QCOMPARE(notifier_->lastText(), toQt("未成功写入\n文件是只读的：" + displayPath(sword)));
        QCOMPARE(kestrune::testing::readBytes(sword), std::string(kSword));
    }

    void shortAndUnsafeNamesAreRefusedAndNothingIsWritten() {
        open();
        pickMainFile(QStringLiteral("新建装备"));
        const auto before = kestrune::testing::entryNames(catalogue_.folder(ListId::Equipment));
        const std::pair<QString, QString> cases[] = {
            {QStringLiteral("a"), QStringLiteral("名称至少需要 2 个字符")},
            {QStringLiteral("../outside"), QStringLiteral("名称不能含有路径分隔符 “/”")},
            {QStringLiteral("a\\b"), QStringLiteral("名称不能含有路径分隔符 “\\”")},
            {QStringLiteral("CON"), QStringLiteral("“CON” 是 Windows 的设备名")},
            {QStringLiteral("what?"), QStringLiteral("名称含有 Windows 不允许的字符 “?”")},
        };
        for (const auto& [name, why] : cases) {
            setMainFileText(name);
            write();
            QCOMPARE(notifier_->lastText(), QStringLiteral("未成功写入\n") + why);
        }
        QCOMPARE(kestrune::testing::entryNames(catalogue_.folder(ListId::Equipment)), before);
        QVERIFY(
            !std::filesystem::exists(tree_->folder().path() / "Modules" / "Equip" / "outside.yml"));
    }

    void aFailedWriteSaysWhyAndLeavesTheFileAlone() {
        tree_->folder().makeFolder("Modules/Equip/Equips/taken.yml");
        open();
        setMainFileText(QStringLiteral("taken"));
        write();
        QVERIFY(notifier_->lastText().startsWith(QStringLiteral("未成功写入\n")));
        QVERIFY(notifier_->lastText().contains(QStringLiteral("taken.yml")));
        QVERIFY(std::filesystem::is_directory(tree_->equipFile("taken")));
    }

    void missingFoldersAreReportedAtStart() {
        std::filesystem::remove_all(tree_->folder().path() / "Modules" / "Occupation");
        open(false);
        window_->reportCatalogueProblems();
        QCOMPARE(notifier_->notices.size(), std::size_t{1});
        QCOMPARE(notifier_->notices[0].first, QStringLiteral("提示"));
        QVERIFY(notifier_->lastText().contains(QStringLiteral("Occupation")));
        clickTab(0);
        QCOMPARE(box("cbb7")->count(), 0);
        typeText(box("cbb7")->lineEdit(), QStringLiteral("骑士"));
        QCOMPARE(box("cbb7")->currentText(), QStringLiteral("骑士"));
    }

    void quickOpenNarrowsThenPicksAsTheListDoes() {
        open();
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        auto* quick = window_->findChild<QFrame*>(QStringLiteral("quickOpen"));
        QVERIFY(quick != nullptr && quick->isVisible());
        auto* filter = quick->findChild<QLineEdit*>(QStringLiteral("quickOpenFilter"));
        auto* list = quick->findChild<QListView*>(QStringLiteral("quickOpenList"));
        QCOMPARE(list->model()->rowCount(), 3); // every name, the head entry too
        typeText(filter, QStringLiteral("SWO"));
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("sword"));
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(!quick->isVisible());
        QCOMPARE(box("cbb1")->currentText(), QStringLiteral("sword"));
        QCOMPARE(field("inp1")->text(), QStringLiteral("铁剑")); // loaded, as a pick from the list

        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        quick = window_->findChild<QFrame*>(QStringLiteral("quickOpen"));
        filter = quick->findChild<QLineEdit*>(QStringLiteral("quickOpenFilter"));
        list = quick->findChild<QListView*>(QStringLiteral("quickOpenList"));
        typeText(filter, QStringLiteral("新建"));
        QCOMPARE(list->model()->rowCount(), 1);
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(!quick->isVisible());
        QCOMPARE(box("cbb1")->currentText(), QStringLiteral("sword")); // nothing picked

        // The arrows move through what the filter keeps.
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        quick = window_->findChild<QFrame*>(QStringLiteral("quickOpen"));
        filter = quick->findChild<QLineEdit*>(QStringLiteral("quickOpenFilter"));
        QTest::keyClick(filter, Qt::Key_Down);
        QTest::keyClick(filter, Qt::Key_Down);
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(box("cbb1")->currentText(), QStringLiteral("铁剑"));
    }

    void ctrlSPressesTheWriteButton() {
        open();
        pickMainFile(QStringLiteral("sword"));
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QVERIFY(fileText(tree_->equipFile("sword")).contains(QStringLiteral("\nreset: 'true'\n")));
    }

    void aLoadThatStopsMarksTheWidgetsItDidNotReach() {
        std::string broken(kSword);
        broken.replace(broken.find("template: t1"), 12, "template: ~");
        tree_->add("Equip/Equips/sword.yml", broken);
        open();
        pickMainFile(QStringLiteral("sword"));
        auto* form = window_->findChild<RecordForm*>(QStringLiteral("equipmentForm"));
        const RecordKind& kind = form->kind();
        for (const char* reached : {"inp1", "inp2", "inp4", "inp5"})
            QVERIFY2(!form->isMarked(kestrune::testing::rowOf(kind, reached)), reached);
        for (const char* kept :
             {"cbb5", "cbb6", "cbb7", "cbb2", "cbb3", "cbb4", "cbb8", "cbb9", "text1"})
            QVERIFY2(form->isMarked(kestrune::testing::rowOf(kind, kept)), kept);
        QVERIFY(box("cbb5")->toolTip().contains(QStringLiteral("不是来自此文件")));

        // Editing a widget takes its mark away; the next load takes them all.
        typeText(box("cbb5")->lineEdit(), QStringLiteral("x"));
        QVERIFY(!form->isMarked(kestrune::testing::rowOf(kind, "cbb5")));
        QVERIFY(form->isMarked(kestrune::testing::rowOf(kind, "cbb6")));
        pickMainFile(QStringLiteral("铁剑"));
        for (std::size_t row = 0; row < kind.fields.size(); ++row)
            QVERIFY(!form->isMarked(row));
        QCOMPARE(box("cbb5")->toolTip(), QStringLiteral("键：template"));
    }

    // The one test that shows a real message box, and closes it as a user
    // would. Its button, like every text of Qt's own, is in Chinese.
    void theRealNoticeIsAModalInformationBox() {
        kestrune::ui::installQtTranslations(*qApp);
        MessageBoxNotifier notifier;
        QString title, text, button;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            button = box->button(QMessageBox::Ok)->text();
            QCOMPARE(box->icon(), QMessageBox::Information);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        notifier.notify(nullptr, QStringLiteral("提示"),
                        QStringLiteral("使用已有文件\n已覆盖内容"));
        QCOMPARE(title, QStringLiteral("提示"));
        QCOMPARE(text, QStringLiteral("使用已有文件\n已覆盖内容"));
        QCOMPARE(button, QStringLiteral("确定"));
        // A field's context menu.
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList actions;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                actions.push_back(action->text().section(QLatin1Char('\t'), 0, 0));
        QCOMPARE(actions.join(QLatin1Char(' ')),
                 QStringLiteral("撤消(&U) 重做(&R) 剪切(&T) 复制(&C) 粘贴(&P) 删除 全选"));
    }

    // Real boxes open over the main window and stay within its width, the
    // start-up notice and one naming a 300-character file included; when the
    // window moves while a box is open (a window manager placing it), the box
    // follows.
    void realNoticesOpenCentredOverTheWindowAndFitInIt() {
        const kestrune::testing::TempFolder empty; // no content folder: a start-up notice
        ContentCatalogue catalogue = buildCatalogue(empty.path() / "editor");
        MessageBoxNotifier notifier;
        MainWindow window(catalogue, notifier);
        window.move(60, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto centredOver = [&window](const QWidget* box) {
            const QPoint offset = box->frameGeometry().center() - window.frameGeometry().center();
            return offset.manhattanLength() <= 2;
        };
        const std::string longName(300, 'w');
        // What each box showed; the box is closed whatever it showed, so
        // that a failure does not leave the test waiting on it.
        struct Seen {
            QString text;
            bool centred = false;
            int width = 0;
            bool followed = false;
        };
        std::vector<Seen> seen;
        const auto look = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            Seen& now = seen.emplace_back();
            now.text = box->text();
            now.centred = centredOver(box);
            now.width = box->frameGeometry().width();
            window.move(window.pos() + QPoint(37, 23));
            now.followed = QTest::qWaitFor([&] { return centredOver(box); }, 1000);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        };
        QTimer::singleShot(0, look);
        window.reportCatalogueProblems();
        QTimer::singleShot(0, look);
        const std::filesystem::path path =
            empty.path() / "Modules" / "Equip" / "Equips" / pathFromUtf8(longName + ".yml");
        notifier.notify(
            window.findChild<QWidget*>(), QStringLiteral("提示"),
            toQt("未成功写入\n文件名或路径太长（File name too long）：" + displayPath(path)));

        QCOMPARE(seen.size(), 2u);
        QVERIFY(seen[0].text.startsWith(QStringLiteral("无法读取以下文件夹")));
        QVERIFY(seen[1].text.startsWith(QStringLiteral("未成功写入")));
        for (const Seen& box : seen) {
            QVERIFY2(box.centred, qPrintable(box.text));
            QVERIFY2(box.width <= window.frameGeometry().width(),
                     qPrintable(QString::number(box.width)));
            QVERIFY2(box.followed, qPrintable(box.text));
        }
    }

    // The real line of text asked for stays over the window too when it moves.
    void theRealTextQuestionStaysCentredOverTheWindow() {
        open();
        window_->move(90, 70);
        MessageBoxNotifier notifier;
        QPoint offset(1000, 1000);
        QString cancel;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            window_->move(window_->pos() + QPoint(41, 17));
            (void)QTest::qWaitFor(
                [&] {
                    offset = dialog->frameGeometry().center() - window_->frameGeometry().center();
                    return offset.manhattanLength() <= 2;
                },
                1000);
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                if (button->text() != QStringLiteral("OK"))
                    cancel = button->text();
            dialog->accept();
        });
        const auto answer = notifier.askText(form(), QStringLiteral("提示"),
                                             QStringLiteral("新的名称:"), QStringLiteral("sword"));
        QCOMPARE(answer, std::optional<QString>(QStringLiteral("sword")));
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString::number(offset.x())));
        QCOMPARE(cancel, QStringLiteral("取消"));
    }

    // And one real question, answered as a user would.
    void theRealQuestionOffersSaveDiscardAndCancel() {
        MessageBoxNotifier notifier;
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("不保存"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        const Answer answer = notifier.ask(nullptr, QStringLiteral("提示"),
                                           QStringLiteral("“a.yml”有未保存的更改。\n保存更改?"),
                                           Question::SaveDiscardCancel);
        QCOMPARE(answer, Answer::Discard);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("不保存"), QStringLiteral("保存"),
                                       QStringLiteral("取消")}));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
