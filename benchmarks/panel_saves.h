#pragma once

#include "notifier.h"

#include <QString>

#include <optional>
#include <string>

namespace kestrune::ui {
class RecordPanel;
}

// What the bench's panels share with the programs that count their
// instructions: a notifier that says nothing and agrees, and the save that
// changes one value, in place or written whole.
namespace kestrune::bench {

class SilentNotifier final : public ui::Notifier {
public:
    void notify(QWidget*, const QString&, const QString&) override {}
    ui::Answer ask(QWidget*, const QString&, const QString&, ui::Question) override {
        return ui::Answer::Yes;
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return std::nullopt;
    }
};

// The name field that a save changing one value changes, e.g. "templateName".
QString changedField(const std::string& editorName);
// Whether a panel of this editor has that field.
bool hasChangedField(ui::RecordPanel& panel, const QString& field);

// Changes that field's value, and back the next time.
void changeValue(ui::RecordPanel& panel, const QString& field);

// A save of `panel`'s file with one value changed (it is toggled each time):
// the panel changes it in place in the file as loaded.
void saveInPlace(ui::RecordPanel& panel, const QString& field);

// The same change saved to the copies "typical-copy-1" and "-2" in turn,
// each from the other, which a save writes whole, as it writes a new file.
class WholeSaves {
public:
    explicit WholeSaves(const QString& field) : field_(field) {}
    void save(ui::RecordPanel& panel);

private:
    QString field_;
    bool second_ = false;
};

} // namespace kestrune::bench
