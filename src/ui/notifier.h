#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kestrune::ui {

enum class Question {
    SaveDiscardCancel, // "保存", "不保存", "取消"; Save by default
    YesNo,             // "是", "否"; Yes by default
    YesNoDefaultNo,    // the same, No by default: for questions before overwriting
};

enum class Answer { Save, Discard, Cancel, Yes, No };

// Shows the editor's notices (a modal information box with an OK button)
// and asks its questions (a modal question box). Tests put a recording
// notifier in its place, which answers from a queue.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notify(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual Answer ask(QWidget* parent, const QString& title, const QString& text,
                       Question question) = 0;
    // Asks for a line of text, starting from `initial`; nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title,
                                           const QString& text, const QString& initial) = 0;
};

class MessageBoxNotifier final : public Notifier {
public:
    void notify(QWidget* parent, const QString& title, const QString& text) override;
    Answer ask(QWidget* parent, const QString& title, const QString& text,
               Question question) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& text,
                                   const QString& initial) override;
};

} // namespace kestrune::ui
