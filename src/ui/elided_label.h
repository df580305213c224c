#pragma once

#include <QLabel>
#include <QString>

namespace kestrune::ui {

// A one-line label that takes no more width than its layout gives it: a text
// too long for it is cut in the middle with "…", and its tooltip holds it
// whole.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

    // It asks for its whole text's width, and takes less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString full_;
};

} // namespace kestrune::ui
