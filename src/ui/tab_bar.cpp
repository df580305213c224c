#include "tab_bar.h"

#include "editor_tabs.h"
#include "grid_placement.h"
#include "qt_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>

namespace kestrune::ui {

namespace {

constexpr int kButtonCharacters = 10;

// Plain buttons with a one-pixel border: the others raised and light, as
// buttons that can be pressed; the chosen one sunken in the window's accent.
// The first tab's text turns grey while the pointer is over it.
constexpr const char* kStyle = R"(
QPushButton {
    border: 1px solid #8c8c8c;
    border-bottom-color: #6e6e6e;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #e6e6e6);
    padding: 4px 2px;
}
QPushButton:hover {
    border-color: palette(highlight);
}
QPushButton:checked, QPushButton:pressed {
    border: 1px inset palette(highlight);
    background: palette(highlight);
    color: palette(highlighted-text);
}
QPushButton#tab0:hover {
    color: grey;
}
)";

} // namespace

TabBar::TabBar(QWidget* parent) : QFrame(parent), group_(new QButtonGroup(this)) {
    setObjectName("frame0");
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setStyleSheet(kStyle);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    // The bar is 20 pixels wider than its buttons; the white shows at its end.
    grid->setContentsMargins(0, 0, 20, 0);

    const int width = fontMetrics().horizontalAdvance(QLatin1Char('0')) * kButtonCharacters;
    group_->setExclusive(true);
    int value = 0;
    for (const EditorTab& tab : editorTabs()) {
        auto* button = new QPushButton(toQt(tab.text), this);
        button->setObjectName(QStringLiteral("tab%1").arg(value));
        button->setCheckable(true);
        button->setFixedWidth(width + 2);
        group_->addButton(button, value);
        place(*grid, button, {0, value}, {tab.padX, tab.padY});
        ++value;
    }
    connect(group_, &QButtonGroup::idClicked, this, &TabBar::chosen);
}

QPushButton* TabBar::button(int value) const {
    return static_cast<QPushButton*>(group_->button(value));
}

} // namespace kestrune::ui
