#include "window_test_support.h"

#include "tab_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

namespace kestrune::ui::testing {

void RecordingNotifier::notify(QWidget*, const QString& title, const QString& text) {
    notices.emplace_back(title, text);
    if (whileShown)
        whileShown();
}

Answer RecordingNotifier::ask(QWidget*, const QString&, const QString& text, Question question) {
    questions.push_back(text);
    if (answers.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__,
                     __LINE__);
        return question == Question::SaveDiscardCancel ? Answer::Cancel : Answer::No;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> RecordingNotifier::askText(QWidget*, const QString&, const QString& text,
                                                  const QString&) {
    questions.push_back(text);
    if (texts.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + text), __FILE__,
                     __LINE__);
        return std::nullopt;
    }
    const QString answer = texts.front();
    texts.pop_front();
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

ContentTree::ContentTree() {
    folder_.makeFolder("editor");
    for (const char* folder :
         {"Modules/Equip/Equips", "Modules/Equip/Templates", "Modules/Occupation/Occupation",
          "Modules/Equip/Entry/Basic", "Modules/Equip/Entry/Random", "Modules/Equip/Gems"})
        folder_.makeFolder(folder);
}

void ContentTree::add(std::string_view relative, std::string_view content) const {
    folder_.write(std::string("Modules/") + std::string(relative), content);
}

std::filesystem::path ContentTree::equipFile(std::string_view name) const {
    return folder_.path() / "Modules" / "Equip" / "Equips" /
           std::filesystem::path(std::u8string(name.begin(), name.end()) + u8".yml");
}

void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void pickFromList(QComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex index = list->model()->index(row, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(index);
    const QPoint point = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
}

bool WindowFixture::openWindow() {
    window_.reset(); // it may still read the catalogue
    catalogue_ = buildCatalogue(tree_->start());
    notifier_ = std::make_unique<RecordingNotifier>();
    window_ = std::make_unique<MainWindow>(catalogue_, *notifier_);
    window_->show();
    return QTest::qWaitForWindowExposed(window_.get());
}

void WindowFixture::clickTab(int index) {
    QTest::mouseClick(window_->frame0()->button(index), Qt::LeftButton);
}

void WindowFixture::pick(const char* box, const QString& name) {
    auto* files = named<QComboBox>(box);
    const int row = files->findText(name);
    QVERIFY2(row >= 0, qPrintable(name));
    pickFromList(files, row);
}

} // namespace kestrune::ui::testing
