#include "notifier.h"

#include "panel_words.h"
#include "qt_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace kestrune::ui {

namespace {

// How wide a box may be without a window to measure it by: the main window's width.
constexpr int kWidestBox = 540;

// The text with a place to break inside every long run of characters that
// offers none (a path, a long file name), in each line too wide for the box:
// a box wraps lines only where it may break them, and would otherwise grow
// as wide as the longest such run.
QString wrappable(const QString& text, const QFontMetrics& metrics, int width) {
    constexpr int kRun = 12; // characters between the places to break
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (metrics.horizontalAdvance(line) <= width)
            continue;
        QString broken;
        int run = 0;
        for (const QChar c : line) {
            broken += c;
            if (c.isSpace() || c.script() == QChar::Script_Han) {
                run = 0;
                continue;
            }
            if (c.isHighSurrogate())
                continue;
            if (++run >= kRun || c == QLatin1Char('/') || c == QLatin1Char('\\')) {
                broken += QChar(0x200B); // zero-width space
                run = 0;
            }
        }
        line = broken;
    }
    return lines.join(QLatin1Char('\n'));
}

// Keeps a box centred over the window it belongs to while it is open, also
// when the window moves: a window manager may place the main window only
// after it is shown, when the start-up notice is already open.
class CentredOverWindow final : public QObject {
public:
    CentredOverWindow(QDialog& box, QWidget* parent)
        : box_(box), window_(parent != nullptr ? parent->window() : nullptr) {
        if (window_ == nullptr)
            return;
        box_.installEventFilter(this);
        window_->installEventFilter(this);
    }
    ~CentredOverWindow() override {
        if (window_ != nullptr)
            window_->removeEventFilter(this);
    }
    CentredOverWindow(const CentredOverWindow&) = delete;
    CentredOverWindow& operator=(const CentredOverWindow&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((watched == &box_ && (type == QEvent::Show || type == QEvent::Resize)) ||
            (watched == window_ && (type == QEvent::Move || type == QEvent::Resize)))
            centre();
        return false;
    }

private:
    void centre() {
        const QRect over = window_->frameGeometry();
        const QSize size = box_.frameGeometry().size();
        box_.move(over.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    QDialog& box_;
    QWidget* window_;
};

// Shows the box over the parent's window, its text wrapped to fit in it.
int showOver(QMessageBox& box, QWidget* parent, const QString& text) {
    const int widest = parent != nullptr ? qMin(parent->window()->width(), kWidestBox) : kWidestBox;
    // Room for the icon and the margins beside the text.
    box.setText(wrappable(text, box.fontMetrics(), widest - 120));
    const CentredOverWindow centred(box, parent);
    return box.exec();
}

} // namespace

void MessageBoxNotifier::notify(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, QString(), QMessageBox::Ok, parent);
    showOver(box, parent, text);
}

Answer MessageBoxNotifier::ask(QWidget* parent, const QString& title, const QString& text,
                               Question question) {
    QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::NoButton, parent);
    if (question == Question::SaveDiscardCancel) {
        QPushButton* save = box.addButton(toQt(messages::kSaveButton), QMessageBox::AcceptRole);
        QPushButton* discard =
            box.addButton(toQt(messages::kDiscardButton), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(toQt(messages::kCancelButton), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        showOver(box, parent, text);
        if (box.clickedButton() == save)
            return Answer::Save;
        return box.clickedButton() == discard ? Answer::Discard : Answer::Cancel;
    }
    QPushButton* yes = box.addButton(toQt(messages::kYesButton), QMessageBox::YesRole);
    QPushButton* no = box.addButton(toQt(messages::kNoButton), QMessageBox::NoRole);
    box.setDefaultButton(question == Question::YesNo ? yes : no);
    box.setEscapeButton(no);
    showOver(box, parent, text);
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

std::optional<QString> MessageBoxNotifier::askText(QWidget* parent, const QString& title,
                                                   const QString& text, const QString& initial) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(initial);
    dialog.setCancelButtonText(toQt(messages::kCancelButton));
    // Wide enough for a long file name without scrolling it.
    dialog.resize(std::max(dialog.sizeHint().width(), kWidestBox * 2 / 3),
                  dialog.sizeHint().height());
    const CentredOverWindow centred(dialog, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace kestrune::ui
