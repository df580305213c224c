// The template, entry and gem editors driven as a user drives them: picking,
// editing, saving, the questions before anything is lost, and the files on
// disk afterwards.
#include "choice_box.h"
#include "line_breaks.h"
#include "main_window.h"
#include "path_text.h"
#include "qt_text.h"
#include "record_form.h"
#include "record_panel.h"
#include "tab_bar.h"
#include "temp_folder.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace kestrune;
using namespace kestrune::ui;
using kestrune::ui::testing::ContentTree;
using kestrune::ui::testing::pickFromList;
using kestrune::ui::testing::typeText;

namespace {

constexpr std::string_view kRuby = "name: §c红宝石\n"
                                   "hide: 63\n"
                                   "unbreakable: 'false'\n"
                                   "entry: atk\n"
                                   "introduce: [§7第一行, '', §7第三行]\n"
                                   "sound: block.chime\n";

// A file as it was left on disk.
std::string bytesOf(const std::filesystem::path& path) {
    return kestrune::testing::readBytes(path);
}

// A file the editor wrote, its line breaks read as the platform writes them.
// A saved file's text: a file changed in place keeps its own line breaks, a
// new one has the platform's.
std::string writtenBytes(const std::filesystem::path& path) {
    return kestrune::testing::withOwnLines(kestrune::testing::readBytes(path));
}

// The colour a rich text shows `text` in.
QColor colourOf(const QTextDocument& document, const QString& text) {
    const QTextCursor found = document.find(text);
    return found.isNull() ? QColor() : found.charFormat().foreground().color();
}

} // namespace

class RecordPanelTest : public QObject, kestrune::ui::testing::WindowFixture {
    Q_OBJECT

private:
    void open() { QVERIFY(openWindow()); }
    QString text(const char* name) const {
        if (auto* line = window_->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return line->text();
        if (auto* box = window_->findChild<QComboBox*>(QString::fromLatin1(name)))
            return box->currentText();
        return named<QPlainTextEdit>(name)->toPlainText();
    }
    void setLines(const char* name, const QString& lines) {
        named<QPlainTextEdit>(name)->setPlainText(lines);
    }
    void setLine(const char* name, const QString& line) {
        QLineEdit* field = named<QLineEdit>(name);
        field->clear();
        typeText(field, line);
    }
    void typeFileName(const char* box, const QString& name) {
        ChoiceBox* files = named<ChoiceBox>(box);
        files->lineEdit()->clear();
        files->setFocus();
        typeText(files->lineEdit(), name);
    }
    void write(const char* button) {
        QTest::mouseClick(named<QPushButton>(button), Qt::LeftButton);
    }
    std::filesystem::path file(const char* folder, std::string_view name) const {
        return tree_->folder().path() / "Modules" / "Equip" / folder /
               std::filesystem::path(std::u8string(name.begin(), name.end()) + u8".yml");
    }

    QStringList items(const char* box) const {
        QStringList names;
        const ChoiceBox* choices = named<ChoiceBox>(box);
        for (int row = 0; row < choices->count(); ++row)
            names.push_back(choices->itemText(row));
        return names;
    }

private slots:
    void init() {
        tree_ = std::make_unique<ContentTree>();
        tree_->add("Equip/Templates/sword.yml",
                   "name: 剑\nlore: [a, '', b]\ncustom: []\ngems: []\n");
        tree_->add("Equip/Templates/staff.yml", "name: 杖\nlore: []\n");
        tree_->add("Equip/Entry/Basic/atk.yml", "entries: [攻击 +5, 暴击 +1]\n");
        tree_->add("Equip/Entry/Random/fire.yml", "entries: [{attribute: fire, weight: 3}]\n");
        tree_->add("Equip/Gems/ruby.yml", kRuby);
        tree_->add("Occupation/Occupation/knight.yml");
    }
    void cleanup() {
        window_.reset();
        tree_.reset();
    }

    void eachPanelFitsTheWindowAndNamesItsWidgets() {
        open();
        const QRect inside(QPoint(0, 0), window_->size());
        const char* const names[][3] = {{"templateFile", "templateLore", "templateWrite"},
                                        {"entryCategory", "entryEntries", "entryWrite"},
                                        {"gemFile", "gemInlaidEquipType", "gemWrite"}};
        for (int tab = 1; tab <= 3; ++tab) {
            clickTab(tab);
            RecordPanel* panel = window_->panel(tab);
            QVERIFY(panel != nullptr && panel->isVisible());
            QVERIFY(!window_->panel(0)->isVisible());
            for (const char* name : names[tab - 1])
                QVERIFY2(named(name) != nullptr && named(name)->isVisible(), name);
            for (QWidget* widget : panel->findChildren<QWidget*>()) {
                if (!widget->isVisible() || widget->isWindow())
                    continue;
                const QRect rect(widget->mapTo(window_.get(), QPoint(0, 0)), widget->size());
                QVERIFY2(inside.contains(rect), qPrintable(widget->objectName() + " " +
                                                           widget->metaObject()->className()));
            }
        }
        QCOMPARE(named("gemHide")->toolTip(), QStringLiteral("键：hide"));
        QCOMPARE(named("gemHide")->accessibleName(), QStringLiteral("隐藏标志"));
        QVERIFY(notifier_->notices.empty());
    }

    // In the system's font and in a larger one (Windows' 9-point UI font, a
    // higher scale), no widget of a form lies over another, and each stays
    // in the window: the boxes of several lines give way.
    void noWidgetOfAFormOverlapsAnotherInAnyFont() {
        const QFont system = QApplication::font();
        for (const int larger : {0, 1}) {
            QFont font = system;
            font.setPointSizeF(system.pointSizeF() + larger);
            QApplication::setFont(font);
            open();
            const QRect inside(QPoint(0, 0), window_->size());
            for (int tab = larger == 0 ? 0 : 1; tab <= 3; ++tab) {
                clickTab(tab);
                if (tab == 3)
                    pick("gemFile", QStringLiteral("ruby"));
                std::vector<QWidget*> shown;
                for (QWidget* widget : window_->panel(tab)->form()->findChildren<QWidget*>(
                         QString(), Qt::FindDirectChildrenOnly))
                    if (widget->isVisible())
                        shown.push_back(widget);
                for (std::size_t a = 0; a < shown.size(); ++a) {
                    const QRect one = shown[a]->geometry();
                    const auto* label = qobject_cast<const QLabel*>(shown[a]);
                    const QString name =
                        (label != nullptr ? label->text() : shown[a]->objectName()) +
                        QLatin1Char(' ') + QLatin1String(shown[a]->metaObject()->className()) +
                        QStringLiteral(" in tab ") + QString::number(tab) + QLatin1Char(' ') +
                        QString::number(larger) + QStringLiteral("pt");
                    QVERIFY2(inside.contains(
                                 QRect(shown[a]->mapTo(window_.get(), QPoint(0, 0)), one.size())),
                             qPrintable(name));
                    for (std::size_t b = a + 1; b < shown.size(); ++b)
                        QVERIFY2(
                            !one.intersects(shown[b]->geometry()),
                            qPrintable(name + QStringLiteral(" over ") + shown[b]->objectName()));
                }
            }
            window_.reset();
        }
        QApplication::setFont(system);
    }

    // Ctrl+Z from any field takes back the edits of three widgets in turn,
    // the typing in one field as one step, and the redo keys make them again;
    // the title marks what is not saved, until an undo reaches it again.
    void editsAreUndoneAndRedoneInTurn() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("KestruneEditor-1.0"));
        QUndoStack* steps = window_->panel(3)->steps();
        const int loaded = steps->index();
        auto* name = named<QLineEdit>("gemName");
        name->setFocus();
        name->end(false);
        typeText(name, QStringLiteral("石头"));
        auto* hide = named<QLineEdit>("gemHide");
        hide->setFocus();
        hide->selectAll();
        typeText(hide, QStringLiteral("7"));
        auto* custom = named<QPlainTextEdit>("gemCustom");
        custom->setFocus();
        typeText(custom, QStringLiteral("glow"));
        QCOMPARE(steps->index() - loaded, 3);
        QVERIFY(window_->isWindowModified());
        QCOMPARE(window_->windowTitle(), QStringLiteral("KestruneEditor-1.0[*]"));
        QCOMPARE(steps->undoText(), QStringLiteral("修改“自定义”"));
        QVERIFY(window_->frame0()->button(3)->font().italic());
        QVERIFY(named<ChoiceBox>("gemFile")->lineEdit()->font().italic());
        QVERIFY(!window_->frame0()->button(1)->font().italic());

        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text("gemCustom"), QString());
        QCOMPARE(QApplication::focusWidget(), custom);
        QTest::keyClick(custom, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text("gemHide"), QStringLiteral("63"));
        QTest::keyClick(hide, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text("gemName"), QStringLiteral("§c红宝石"));
        QVERIFY(!window_->isWindowModified());
        QCOMPARE(window_->windowTitle(), QStringLiteral("KestruneEditor-1.0"));
        QVERIFY(!window_->frame0()->button(3)->font().italic());
        QVERIFY(!named<ChoiceBox>("gemFile")->lineEdit()->font().italic());

        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text("gemName"), QStringLiteral("§c红宝石石头"));
        QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text("gemHide"), QStringLiteral("7"));
        QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text("gemCustom"), QStringLiteral("glow\n"));
        QVERIFY(window_->isWindowModified());
        QVERIFY(notifier_->notices.empty());
    }

    // Undoing a pick brings back the form it replaced, unsaved edits and all,
    // and the file it named.
    void undoingALoadBringsBackTheUnsavedForm() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("sword"));
        setLine("templateName", QStringLiteral("改过的"));
        notifier_->answers = {Answer::Discard};
        pick("templateFile", QStringLiteral("staff"));
        QCOMPARE(text("templateName"), QStringLiteral("杖"));
        QUndoStack* steps = window_->panel(1)->steps();
        QCOMPARE(steps->undoText(), QStringLiteral("打开 staff.yml"));
        steps->undo();
        QCOMPARE(text("templateName"), QStringLiteral("改过的"));
        QCOMPARE(text("templateFile"), QStringLiteral("sword"));
        QCOMPARE(window_->panel(1)->fileName(), QStringLiteral("sword"));
        steps->redo();
        QCOMPARE(text("templateName"), QStringLiteral("杖"));
        QCOMPARE(text("templateFile"), QStringLiteral("staff"));
    }

    // A save undone puts the file's bytes back, or takes a created file
    // away; redone, it writes them again; over a change made on disk since,
    // it asks first, naming the file.
    void aSaveIsUndoneByteForByteAndRedoneAgain() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        const std::filesystem::path ruby = file("Gems", "ruby");
        const std::string before = bytesOf(ruby);
        setLine("gemHide", QStringLiteral("7"));
        write("gemWrite");
        const std::string saved = bytesOf(ruby);
        QVERIFY(saved != before);
        QUndoStack* steps = window_->panel(3)->steps();
        QCOMPARE(steps->undoText(), QStringLiteral("保存 ruby.yml"));
        steps->undo();
        QCOMPARE(bytesOf(ruby), before);
        steps->redo();
        QCOMPARE(bytesOf(ruby), saved);

        std::ofstream(ruby, std::ios::binary) << "name: 别人改的\n";
        notifier_->answers = {Answer::No};
        steps->undo();
        QCOMPARE(bytesOf(ruby), std::string("name: 别人改的\n"));
        QVERIFY(notifier_->questions.back().contains(QStringLiteral("ruby.yml")));
        notifier_->answers = {Answer::Yes};
        steps->undo(); // the edit before it: the form only
        QCOMPARE(bytesOf(ruby), std::string("name: 别人改的\n"));

        typeFileName("gemFile", QStringLiteral("opal"));
        write("gemWrite");
        const std::filesystem::path opal = file("Gems", "opal");
        QVERIFY(std::filesystem::exists(opal));
        steps->undo();
        QVERIFY(!std::filesystem::exists(opal));
        steps->redo();
        QVERIFY(std::filesystem::exists(opal));
    }

    // F5 reads the file shown again, changed outside; Ctrl+Z has the form as
    // it was, unsaved edit and all.
    void f5ReadsTheFileAgainAsAStep() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        setLine("gemHide", QStringLiteral("7"));
        std::ofstream(file("Gems", "ruby"), std::ios::binary) << "name: 别人改的\nhide: 1\n";
        QTest::keyClick(named<QLineEdit>("gemHide"), Qt::Key_F5);
        QCOMPARE(text("gemName"), QStringLiteral("别人改的"));
        QCOMPARE(text("gemHide"), QStringLiteral("1"));
        QCOMPARE(window_->panel(3)->steps()->undoText(), QStringLiteral("重新载入 ruby.yml"));
        QVERIFY(!window_->isWindowModified());
        window_->panel(3)->steps()->undo();
        QCOMPARE(text("gemHide"), QStringLiteral("7"));
        QCOMPARE(text("gemName"), QStringLiteral("§c红宝石"));

        // The same from the file box's context menu.
        QLineEdit* files = named<ChoiceBox>("gemFile")->lineEdit();
        bool found = false;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QStringLiteral("重新载入"))) {
                    found = true;
                    action->trigger();
                }
            menu->close();
        });
        emit files->customContextMenuRequested(QPoint(2, 2));
        QVERIFY(found);
        QCOMPARE(text("gemHide"), QStringLiteral("1"));
    }

    // The steps keep at most 64 MB of the files their saves replaced: past
    // that the oldest save says it can no longer be undone, and its undo
    // leaves the file as it is.
    void theStepsKeepAtMost64MBOfFiles() {
        tree_->add("Equip/Gems/big.yml",
                   "name: 大\nhide: 1\n# " + std::string(std::size_t{20} << 20, 'x') + "\n");
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("big"));
        setLine("gemHide", QStringLiteral("2"));
        write("gemWrite");
        setLine("gemHide", QStringLiteral("3"));
        write("gemWrite");
        QUndoStack* steps = window_->panel(3)->steps();
        QCOMPARE(steps->text(steps->index() - 1), QStringLiteral("保存 big.yml"));
        QCOMPARE(steps->text(steps->index() - 3),
                 QStringLiteral("保存 big.yml（内容过多，不能撤销）"));
        steps->undo(); // the second save: its bytes are kept
        QVERIFY(bytesOf(file("Gems", "big")).starts_with("name: 大\nhide: 2\n"));
        steps->undo(); // the edit
        steps->undo(); // the first save
        QVERIFY(notifier_->lastText().contains(QStringLiteral("64 MB")));
        QVERIFY(bytesOf(file("Gems", "big")).starts_with("name: 大\nhide: 2\n"));
    }

    // A field's context menu undoes and redoes the panel's steps, not the
    // field's own typing, in the editor's words.
    void theFieldsMenusUndoThePanelsSteps() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        auto* hide = named<QLineEdit>("gemHide");
        hide->setFocus();
        hide->selectAll();
        typeText(hide, QStringLiteral("7"));
        QStringList texts;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    texts.push_back(action->text().section(QLatin1Char('\t'), 0, 0));
            menu->actions().front()->trigger();
            menu->close();
        });
        emit hide->customContextMenuRequested(QPoint(2, 2));
        QCOMPARE(texts.mid(0, 2), (QStringList{QStringLiteral("撤销 修改“隐藏标志”(&U)"),
                                               QStringLiteral("重做(&R)")}));
        QCOMPARE(text("gemHide"), QStringLiteral("63"));
        QVERIFY(window_->panel(3)->steps()->canRedo());
    }

    // When the file shown changes on disk, a bar above the form says so:
    // 重新载入 reads it again (a step), 保留我的修改 keeps the form; the
    // panel's own save raises no bar.
    void aBarSaysWhenTheFileShownChangesOnDisk() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        auto* bar = named<QFrame>("gemChangedBar");
        setLine("gemHide", QStringLiteral("7"));
        write("gemWrite");
        QTest::qWait(300);
        QVERIFY(!bar->isVisible());

        std::ofstream(file("Gems", "ruby"), std::ios::binary) << "name: 别人改的\nhide: 1\n";
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
        QVERIFY(bar->findChild<QLabel*>()->text().contains(QStringLiteral("ruby.yml")));
        QTest::mouseClick(named<QPushButton>("gemReload"), Qt::LeftButton);
        QCOMPARE(text("gemName"), QStringLiteral("别人改的"));
        QVERIFY(!bar->isVisible());

        setLine("gemHide", QStringLiteral("5"));
        std::ofstream(file("Gems", "ruby"), std::ios::binary) << "name: 又改了\n";
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
        QTest::mouseClick(named<QPushButton>("gemKeepMine"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        QCOMPARE(text("gemHide"), QStringLiteral("5"));
    }

    void pickingLoadsAndSavingKeepsEveryKey() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        QCOMPARE(text("gemName"), QStringLiteral("§c红宝石"));
        QCOMPARE(text("gemHide"), QStringLiteral("63"));
        QCOMPARE(text("gemIntroduce"), QStringLiteral("§7第一行\n\n§7第三行\n"));
        QCOMPARE(text("gemOther"), QStringLiteral("sound: block.chime\n"));
        QCOMPARE(text("gemTemplate"), QString()); // the file has no template
        setLine("gemHide", QStringLiteral("7"));
        write("gemWrite");
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QVERIFY(notifier_->questions.empty());
        // Only the value typed changes; every other byte stays.
        QCOMPARE(QString::fromStdString(writtenBytes(file("Gems", "ruby"))),
                 QStringLiteral("name: §c红宝石\nhide: 7\nunbreakable: 'false'\nentry: atk\n"
                                "introduce: [§7第一行, '', §7第三行]\nsound: block.chime\n"));
    }

    void formattingCodesShowInTheTooltipAsTheGameShowsThem() {
        open();
        // Filled by a load: a line for each element of a lines box.
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        QTextDocument shown;
        shown.setHtml(named("gemIntroduce")->toolTip());
        QCOMPARE(shown.toPlainText(), QStringLiteral("键：introduce\n第一行\n\n第三行\n"));
        QCOMPARE(colourOf(shown, QStringLiteral("第三行")), QColor(0xAAAAAA));

        // Typed, keeping the key above it.
        clickTab(1);
        setLine("templateName", QStringLiteral("§c红宝石"));
        shown.setHtml(named("templateName")->toolTip());
        QVERIFY2(shown.toPlainText().startsWith(QStringLiteral("键：name\n")),
                 qPrintable(shown.toPlainText()));
        QVERIFY(!shown.toPlainText().contains(QStringLiteral("§")));
        QCOMPARE(colourOf(shown, QStringLiteral("红宝石")), QColor(0xFF5555));
        setLine("templateName", QStringLiteral("剑"));
        QCOMPARE(named("templateName")->toolTip(), QStringLiteral("键：name"));
    }

    void aNewFileStartsFromTheDefaultsAndJoinsTheList() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("新建文件"));
        ChoiceBox* files = named<ChoiceBox>("templateFile");
        QVERIFY(files->currentText().isEmpty());
        QVERIFY(!files->lineEdit()->placeholderText().isEmpty());
        QVERIFY(text("templateName").isEmpty());
        write("templateWrite"); // no name yet
        QCOMPARE(notifier_->lastText(), QStringLiteral("未成功写入\n名称至少需要 2 个字符"));

        typeFileName("templateFile", QStringLiteral("axe"));
        setLines("templateLore", QStringLiteral("§7斧\n"));
        write("templateWrite");
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用新建文件\n已创建并写入"));
        QCOMPARE(QString::fromStdString(writtenBytes(file("Templates", "axe"))),
                 QStringLiteral("custom: []\ngems: []\nlore:\n- §7斧\nname: ''\n"));
        // In the list at once, in catalogue order; a second save overwrites.
        QCOMPARE(files->itemText(1), QStringLiteral("axe"));
        QCOMPARE(files->itemText(2), QStringLiteral("staff"));
        write("templateWrite");
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        // The equipment form keeps offering the templates read at start.
        clickTab(0);
        QCOMPARE(named<ChoiceBox>("cbb5")->findText(QStringLiteral("axe")), -1);
    }

    void unsavedChangesAreNotThrownAwaySilently() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("sword"));
        setLine("templateName", QStringLiteral("改过的"));

        // Another file: cancel keeps the form as it is.
        notifier_->answers = {Answer::Cancel};
        pick("templateFile", QStringLiteral("staff"));
        QCOMPARE(notifier_->questions.size(), std::size_t{1});
        QVERIFY(notifier_->questions.back().endsWith(QStringLiteral("保存更改?")));
        QCOMPARE(text("templateName"), QStringLiteral("改过的"));
        QCOMPARE(text("templateFile"), QStringLiteral("sword"));

        // Discard loads the other file.
        notifier_->answers = {Answer::Discard};
        pick("templateFile", QStringLiteral("staff"));
        QCOMPARE(text("templateName"), QStringLiteral("杖"));
        QCOMPARE(bytesOf(file("Templates", "sword")),
                 "name: 剑\nlore: [a, '', b]\ncustom: []\ngems: []\n");

        // Another tab: cancel keeps the tab, save writes and goes.
        setLine("templateName", QStringLiteral("新杖"));
        notifier_->answers = {Answer::Cancel};
        clickTab(3);
        QVERIFY(window_->frame0()->button(1)->isChecked());
        QVERIFY(window_->panel(1)->isVisible());
        notifier_->answers = {Answer::Save};
        clickTab(3);
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QVERIFY(window_->frame0()->button(3)->isChecked());
        QVERIFY(writtenBytes(file("Templates", "staff")).find("name: 新杖\n") != std::string::npos);

        // Closing the window: cancel keeps it open.
        clickTab(1);
        QCOMPARE(text("templateName"), QStringLiteral("新杖"));
        setLine("templateName", QStringLiteral("又改了"));
        notifier_->answers = {Answer::Cancel};
        QVERIFY(!window_->close());
        QVERIFY(window_->isVisible());
        notifier_->answers = {Answer::Discard};
        QVERIFY(window_->close());
        QVERIFY(writtenBytes(file("Templates", "staff")).find("name: 新杖\n") != std::string::npos);
    }

    // A discard on the way to another tab leaves the form as loaded and
    // clean; an undo brings the edits back.
    void aDiscardOnLeavingIsCleanAndCanBeUndone() {
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("sword"));
        setLine("templateName", QStringLiteral("改过的"));
        notifier_->answers = {Answer::Discard};
        clickTab(3);
        clickTab(1);
        QCOMPARE(text("templateName"), QStringLiteral("剑"));
        RecordPanel* panel = window_->panel(1);
        QVERIFY(!panel->isModified());
        QVERIFY(!window_->isWindowModified());
        QCOMPARE(panel->steps()->undoText(), QStringLiteral("放弃未保存的更改"));
        panel->steps()->undo();
        QCOMPARE(text("templateName"), QStringLiteral("改过的"));
        QVERIFY(panel->isModified());
    }

    // Opened from elsewhere, a file of the tab's other kind starts that
    // kind's steps: none of the first kind's form are left to undo.
    void openingTheOtherKindsFileLeavesNoStepsOfTheFirst() {
        open();
        clickTab(2);
        pick("entryFile", QStringLiteral("atk"));
        setLines("entryEntries", QStringLiteral("攻击 +6\n"));
        notifier_->answers = {Answer::Discard};
        QVERIFY(window_->panel(2)->openNamed(ListId::RandomEntries, QStringLiteral("fire")));
        QCOMPARE(text("entryCategory"), QStringLiteral("随机词条"));
        QUndoStack* steps = window_->panel(2)->steps();
        QStringList texts;
        for (int i = 0; i < steps->count(); ++i)
            texts << steps->text(i);
        QCOMPARE(texts,
                 QStringList({QStringLiteral("修改“文件”"), QStringLiteral("打开 fire.yml")}));
    }

    void aMissingFolderIsNamedAndCreatedOnlyOnYes() {
        std::filesystem::remove_all(tree_->folder().path() / "Modules" / "Equip" / "Gems");
        open();
        window_->reportCatalogueProblems();
        QVERIFY(notifier_->notices.empty()); // not a start-up notice
        clickTab(3);
        QLabel* line = named<QLabel>("gemFolderLine");
        QVERIFY(line->isVisible());
        QVERIFY(line->toolTip().contains(QStringLiteral("Gems"))); // whole, where the line is cut
        QCOMPARE(named<ChoiceBox>("gemFile")->count(), 1);

        pick("gemFile", QStringLiteral("新建文件"));
        typeFileName("gemFile", QStringLiteral("opal"));
        notifier_->answers = {Answer::No};
        write("gemWrite");
        QVERIFY(notifier_->questions.back().startsWith(QStringLiteral("创建文件夹 ")));
        QVERIFY(notifier_->questions.back().endsWith(QStringLiteral("?")));
        QVERIFY(!std::filesystem::exists(file("Gems", "opal").parent_path()));

        notifier_->answers = {Answer::Yes};
        write("gemWrite");
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用新建文件\n已创建并写入"));
        QVERIFY(writtenBytes(file("Gems", "opal")).find("hide: 63\n") != std::string::npos);
        QVERIFY(!line->isVisible());
    }

    void overwritingWhatChangedOnDiskOrWasNotLoadedAsks() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        std::ofstream(file("Gems", "ruby"), std::ios::binary) << "name: changed elsewhere\n";
        setLine("gemDamage", QStringLiteral("3"));
        notifier_->answers = {Answer::No};
        write("gemWrite");
        QVERIFY(notifier_->questions.back().contains(QStringLiteral("已在磁盘上被更改")));
        QCOMPARE(bytesOf(file("Gems", "ruby")), "name: changed elsewhere\n");
        notifier_->answers = {Answer::Yes};
        write("gemWrite");
        QVERIFY(writtenBytes(file("Gems", "ruby")).find("damage: 3\n") != std::string::npos);

        // A name typed over the loaded one names a file not loaded here.
        tree_->add("Equip/Gems/opal.yml", "name: opal\n");
        typeFileName("gemFile", QStringLiteral("opal"));
        notifier_->answers = {Answer::No};
        write("gemWrite");
        QVERIFY(notifier_->questions.back().contains(QStringLiteral("opal.yml")));
        QCOMPARE(bytesOf(file("Gems", "opal")), "name: opal\n");
    }

    void linksOutReadOnlyFilesAndNamesInAnotherCaseAreHandledBeforeWriting() {
        kestrune::testing::TempFolder outside;
        const auto victim = outside.write("victim.yml", "name: outside\n");
        const auto linked = file("Gems", "linked");
        std::error_code error;
        std::filesystem::create_symlink(victim, linked, error);
        if (error)
            QSKIP("no symbolic links here");
        open();
        clickTab(3);

        pick("gemFile", QStringLiteral("linked"));
        setLine("gemDamage", QStringLiteral("3"));
        write("gemWrite");
        QCOMPARE(notifier_->lastText(),
                 toQt("未成功写入\n“" + displayPath(linked) + "” 是指向模块之外的链接：" +
                      displayPath(std::filesystem::canonical(victim))));
        QVERIFY(notifier_->questions.empty());
        QCOMPARE(bytesOf(victim), "name: outside\n");

        notifier_->answers = {Answer::Discard};
        pick("gemFile", QStringLiteral("ruby"));
        const auto ruby = file("Gems", "ruby");
        using std::filesystem::perms;
        std::filesystem::permissions(ruby,
                                     perms::owner_write | perms::group_write | perms::others_write,
                                     std::filesystem::perm_options::remove);
        setLine("gemDamage", QStringLiteral("4"));
        write("gemWrite");
        std::filesystem::permissions(ruby, perms::owner_write, std::filesystem::perm_options::add);
        QCOMPARE(notifier_->lastText(), toQt("未成功写入\n文件是只读的：" + displayPath(ruby)));
        QCOMPARE(bytesOf(ruby), std::string(kRuby));

        // The file on disk in another case: asked for as a file not loaded here.
        typeFileName("gemFile", QStringLiteral("RUBY"));
        notifier_->answers = {Answer::Yes};
        write("gemWrite");
        QVERIFY(notifier_->questions.back().startsWith(QStringLiteral("“ruby.yml”已存在")));
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QVERIFY(writtenBytes(ruby).find("damage: 4\n") != std::string::npos);
        const auto names = kestrune::testing::entryNames(ruby.parent_path());
        QCOMPARE(std::count(names.begin(), names.end(), std::string("RUBY.yml")), 0);
    }

    void aFailedLoadEmptiesTheFormAndSaysWhy() {
        tree_->add("Equip/Templates/broken.yml", "name: x\nlore: [\n");
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("sword"));
        QCOMPARE(text("templateName"), QStringLiteral("剑"));
        pick("templateFile", QStringLiteral("broken"));
        QVERIFY(text("templateName").isEmpty());
        QVERIFY(text("templateLore").isEmpty());
        QVERIFY(notifier_->lastText().startsWith(QStringLiteral("未能读取 broken.yml\n第 3 行")));
    }

    void aDuplicateKeyIsNamedOnLoadAndOnlyTheLastValueIsKept() {
        tree_->add("Equip/Templates/twice.yml", "name: 旧\nlore: [a]\nname: 新\n");
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("twice"));
        QCOMPARE(text("templateName"), QStringLiteral("新"));
        QCOMPARE(notifier_->notices.size(), std::size_t{1});
        QCOMPARE(notifier_->lastText(),
                 QStringLiteral("twice.yml 中有重复的键，只显示并保留最后一个值\n"
                                "第 3 行第 1 列：键 “name” 已在第 1 行出现过"));
        write("templateWrite");
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QCOMPARE(writtenBytes(file("Templates", "twice")), "lore:\n- a\nname: 新\n");
        // Loaded again, the file has one of each key: nothing to say.
        pick("templateFile", QStringLiteral("sword"));
        pick("templateFile", QStringLiteral("twice"));
        QCOMPARE(notifier_->notices.size(), std::size_t{2});
    }

    void quickOpenAndCtrlSWorkInEachPanel() {
        open();
        clickTab(1);
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        auto* filter = named<QLineEdit>("quickOpenFilter");
        QVERIFY(filter != nullptr && filter->isVisible());
        typeText(filter, QStringLiteral("STA"));
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(text("templateFile"), QStringLiteral("staff"));
        QCOMPARE(text("templateName"), QStringLiteral("杖"));

        setLine("templateName", QStringLiteral("长杖"));
        QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QVERIFY(writtenBytes(file("Templates", "staff")).find("name: 长杖\n") != std::string::npos);

        // A pick from the quick list asks about unsaved changes as the list does.
        setLine("templateName", QStringLiteral("未保存"));
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        filter = named<QLineEdit>("quickOpenFilter");
        typeText(filter, QStringLiteral("sword"));
        notifier_->answers = {Answer::Cancel};
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(notifier_->questions.size(), std::size_t{1});
        QCOMPARE(text("templateName"), QStringLiteral("未保存"));
        QCOMPARE(text("templateFile"), QStringLiteral("staff"));
    }

    void theEntryCategoryChoosesTheFolderAndYamlErrorsStopTheSave() {
        open();
        clickTab(2);
        QCOMPARE(text("entryCategory"), QStringLiteral("固定词条"));
        pick("entryFile", QStringLiteral("atk"));
        QCOMPARE(text("entryEntries"), QStringLiteral("攻击 +5\n暴击 +1\n"));

        pickFromList(named<QComboBox>("entryCategory"), 1);
        QCOMPARE(text("entryCategory"), QStringLiteral("随机词条"));
        ChoiceBox* files = named<ChoiceBox>("entryFile");
        QCOMPARE(files->itemText(0), QStringLiteral("新建文件"));
        QCOMPARE(files->itemText(1), QStringLiteral("fire"));
        pick("entryFile", QStringLiteral("fire"));
        // Mappings do not fit a box of lines: they are shown as YAML.
        auto* faces = named<QPlainTextEdit>("entryEntriesYaml");
        QVERIFY(faces->isVisible());
        QCOMPARE(faces->toPlainText(), QStringLiteral("- attribute: fire\n  weight: 3\n"));

        faces->setPlainText(QStringLiteral("- attribute: fire\n  weight: [3\n"));
        write("entryWrite");
        QVERIFY(notifier_->lastText().startsWith(
            QStringLiteral("未成功写入\n“词条”中的 YAML 有误：第 3 行")));
        QCOMPARE(bytesOf(file("Entry/Random", "fire")),
                 "entries: [{attribute: fire, weight: 3}]\n");

        faces->setPlainText(QStringLiteral("- attribute: fire\n  weight: 4\n"));
        write("entryWrite");
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用已有文件\n已覆盖内容"));
        QCOMPARE(writtenBytes(file("Entry/Random", "fire")),
                 "entries:\n- attribute: fire\n  weight: 4\n");

        // The head entry starts a new random entry, as in every panel.
        const std::size_t notices = notifier_->notices.size();
        pick("entryFile", QStringLiteral("新建文件"));
        QCOMPARE(notifier_->notices.size(), notices);
        QCOMPARE(text("entryFile"), QString());
        QCOMPARE(text("entryEntries"), QString());
    }

    void filesAddedRemovedAndRenamedOnDiskFollowInEveryBoxOfTheirList() {
        open();
        clickTab(3);
        clickTab(1);
        pick("templateFile", QStringLiteral("sword"));
        const QStringList atStart = {QStringLiteral("新建文件"), QStringLiteral("staff"),
                                     QStringLiteral("sword")};
        QCOMPARE(items("templateFile"), atStart);

        tree_->add("Equip/Templates/Axe.yml", "name: 斧\n");
        tree_->add("Equip/Templates/notes.txt");
        std::filesystem::remove(file("Templates", "staff"));
        const QStringList changed = {QStringLiteral("新建文件"), QStringLiteral("Axe"),
                                     QStringLiteral("sword")};
        QTRY_COMPARE(items("templateFile"), changed);
        QCOMPARE(items("gemTemplate"), changed); // the gem panel offers the same list
        QCOMPARE(text("templateFile"), QStringLiteral("sword"));
        QVERIFY(!named<QLabel>("templateFolderLine")->isVisible());

        std::filesystem::rename(file("Templates", "Axe"), file("Templates", "zweihander"));
        const QStringList renamed = {QStringLiteral("新建文件"), QStringLiteral("sword"),
                                     QStringLiteral("zweihander")};
        QTRY_COMPARE(items("templateFile"), renamed);
        pick("templateFile", QStringLiteral("zweihander"));
        QCOMPARE(text("templateName"), QStringLiteral("斧"));
        QVERIFY(notifier_->notices.empty());

        // The equipment form keeps the lists read at start.
        clickTab(0);
        QCOMPARE(named<ChoiceBox>("cbb5")->findText(QStringLiteral("staff")), 1);
        QCOMPARE(named<ChoiceBox>("cbb5")->findText(QStringLiteral("zweihander")), -1);
    }

    void aBurstOfChangesLeavesTheFormAsItWas() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        setLine("gemDamage", QStringLiteral("9"));
        QStringList expected = {QStringLiteral("新建文件"), QStringLiteral("ruby")};
        for (int i = 0; i < 40; ++i) { // a git pull
            const std::string name = "gem" + std::to_string(100 + i);
            tree_->add("Equip/Gems/" + name + ".yml", "name: g\n");
            expected.push_back(toQt(name));
        }
        std::filesystem::remove(file("Gems", "ruby"));
        expected.removeAt(1);
        QTRY_COMPARE(items("gemFile"), expected);
        QCOMPARE(text("gemFile"), QStringLiteral("ruby"));
        QCOMPARE(text("gemDamage"), QStringLiteral("9"));
        QTRY_VERIFY(named<QLabel>("gemFolderLine")->isVisible());
    }

    void theQuickListFollowsTheFolderWhileOpen() {
        open();
        clickTab(1);
        QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
        auto* filter = named<QLineEdit>("quickOpenFilter");
        typeText(filter, QStringLiteral("s"));
        QCOMPARE(named<QListView>("quickOpenList")->model()->rowCount(), 2);
        std::filesystem::remove(file("Templates", "staff"));
        QTRY_COMPARE(named<QListView>("quickOpenList")->model()->rowCount(), 1);
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(text("templateFile"), QStringLiteral("sword"));
        QCOMPARE(text("templateName"), QStringLiteral("剑"));
    }

    void aFolderCreatedLaterIsFollowed() {
        std::filesystem::remove_all(tree_->folder().path() / "Modules" / "Equip" / "Gems");
        open();
        clickTab(3);
        QVERIFY(named<QLabel>("gemFolderLine")->isVisible());
        tree_->add("Equip/Gems/opal.yml", "name: 蛋白石\n");
        QTRY_COMPARE(items("gemFile"),
                     QStringList({QStringLiteral("新建文件"), QStringLiteral("opal")}));
        QTRY_VERIFY(!named<QLabel>("gemFolderLine")->isVisible());
        tree_->add("Equip/Gems/amber.yml", "name: 琥珀\n");
        QTRY_COMPARE(items("gemFile"),
                     QStringList({QStringLiteral("新建文件"), QStringLiteral("amber"),
                                  QStringLiteral("opal")}));
    }

    void theLoadedFileRemovedOnDiskIsSaidAndASaveCreatesItAgain() {
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("ruby"));
        setLine("gemDamage", QStringLiteral("5"));
        std::filesystem::remove(file("Gems", "ruby"));
        QLabel* line = named<QLabel>("gemFolderLine");
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(line->toolTip(), QStringLiteral("“ruby.yml”已被删除，保存会重新创建"));
        QVERIFY(!named<QLabel>("gemUsedBy")->isVisible()); // the line has the room
        QCOMPARE(items("gemFile"), QStringList({QStringLiteral("新建文件")}));
        QCOMPARE(text("gemFile"), QStringLiteral("ruby")); // the form is left as it was
        QCOMPARE(text("gemDamage"), QStringLiteral("5"));

        write("gemWrite");
        QVERIFY(notifier_->questions.empty());
        QCOMPARE(notifier_->lastText(), QStringLiteral("使用新建文件\n已创建并写入"));
        QVERIFY(writtenBytes(file("Gems", "ruby")).find("damage: 5\n") != std::string::npos);
        QVERIFY(!line->isVisible());
        QCOMPARE(items("gemFile"),
                 QStringList({QStringLiteral("新建文件"), QStringLiteral("ruby")}));
    }

    void theGemPanelsBoxesShowFourLinesOfChineseEach() {
        tree_->add("Equip/Gems/opal.yml", "introduce: [§7第一行, §7第二行, §7第三行, §7第四行]\n"
                                          "custom: [一, 二, 三, 四]\n"
                                          "甲: 一\n乙: 二\n丙: 三\n丁: 四\n");
        open();
        clickTab(3);
        pick("gemFile", QStringLiteral("opal"));
        for (const char* name : {"gemIntroduce", "gemCustom", "gemOther"}) {
            auto* box = named<QPlainTextEdit>(name);
            QTextCursor fourth(box->document()->findBlockByNumber(3));
            QVERIFY2(fourth.block().isValid(), name);
            QVERIFY2(box->cursorRect(fourth).bottom() < box->viewport()->height(), name);
        }
    }

    void linesBoxesShowOneLinePerElementAndTellEmptyListsFromMissingKeys() {
        tree_->add("Equip/Templates/bare.yml", "name: 空\nlore: []\ncustom: ['']\n");
        open();
        clickTab(1);
        pick("templateFile", QStringLiteral("bare"));
        const auto shownLines = [this](const char* name) {
            int lines = 0;
            const QTextDocument* document = named<QPlainTextEdit>(name)->document();
            for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
                lines += block.isVisible() ? 1 : 0;
            return lines;
        };
        auto* lore = named<QPlainTextEdit>("templateLore");
        auto* custom = named<QPlainTextEdit>("templateCustom");
        auto* gems = named<QPlainTextEdit>("templateGems");
        const QString missing = QStringLiteral("（文件中没有此键）");
        QCOMPARE(lore->toPlainText(), QString()); // []
        QCOMPARE(lore->placeholderText(), QStringLiteral("（空列表）"));
        QCOMPARE(lore->toolTip(), QStringLiteral("键：lore"));
        QCOMPARE(custom->toPlainText(), QStringLiteral("\n")); // ['']: one empty line
        QCOMPARE(shownLines("templateCustom"), 1);
        QCOMPARE(gems->toPlainText(), QString()); // no key
        QCOMPARE(gems->placeholderText(), missing);
        QCOMPARE(gems->toolTip(), QStringLiteral("键：gems") + missing);
        write("templateWrite"); // nothing changed: the file stays as it is
        QCOMPARE(QString::fromStdString(writtenBytes(file("Templates", "bare"))),
                 QStringLiteral("name: 空\nlore: []\ncustom: ['']\n"));

        // A line per element, none after the last; Return at the end and
        // what is typed there make one more.
        pick("templateFile", QStringLiteral("sword"));
        QCOMPARE(lore->toPlainText(), QStringLiteral("a\n\nb\n"));
        QCOMPARE(shownLines("templateLore"), 3);
        QCOMPARE(lore->placeholderText(), QStringLiteral("（空列表）"));
        QCOMPARE(gems->toolTip(), QStringLiteral("键：gems"));
        lore->setFocus();
        QTextCursor cursor(lore->document()->findBlockByNumber(2));
        cursor.movePosition(QTextCursor::EndOfBlock);
        lore->setTextCursor(cursor);
        QTest::keyClick(lore, Qt::Key_Return);
        QCOMPARE(shownLines("templateLore"), 4); // where the cursor is
        typeText(lore, QStringLiteral("c"));
        QCOMPARE(lore->toPlainText(), QStringLiteral("a\n\nb\nc\n"));
        QCOMPARE(shownLines("templateLore"), 4);
        // Deleting the last line break changes no element.
        QTest::keyClick(lore, Qt::Key_Delete);
        QCOMPARE(lore->toPlainText(), QStringLiteral("a\n\nb\nc"));
        write("templateWrite");
        QVERIFY(writtenBytes(file("Templates", "sword")).find("lore:\n- a\n- ''\n- b\n- c\n") !=
                std::string::npos);
        QVERIFY(!window_->panel(1)->hasUnsavedChanges());
    }
};

QTEST_MAIN(RecordPanelTest)
#include "record_panel_test.moc"
