#pragma once

#include <QString>

class QWidget;

namespace kestrune::ui {

// Shows the editor's notices: a modal information box with an OK button.
// Tests put a recording notifier in its place.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notify(QWidget* parent, const QString& title, const QString& text) = 0;
};

class MessageBoxNotifier final : public Notifier {
public:
    void notify(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace kestrune::ui
