#include "colour_preview.h"

#include "colour_codes.h"
#include "qt_text.h"

#include <QStringList>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrune::ui {

namespace {

// A tooltip taller than this would leave the screen.
constexpr std::size_t kMostLines = 40;

const QString kGround = QStringLiteral("#1e1e1e");
const QString kObfuscatedGround = QStringLiteral("#6e6e6e");
constexpr std::uint32_t kUncoloured = 0xFFFFFF;

QString colourName(std::uint32_t rgb) {
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QString runHtml(const StyledRun& run) {
    QStringList css{QStringLiteral("color:") + colourName(run.style.colour.value_or(kUncoloured))};
    if (run.style.bold)
        css << QStringLiteral("font-weight:bold");
    if (run.style.italic)
        css << QStringLiteral("font-style:italic");
    QStringList lines;
    if (run.style.underline)
        lines << QStringLiteral("underline");
    if (run.style.strike)
        lines << QStringLiteral("line-through");
    if (!lines.isEmpty())
        css << QStringLiteral("text-decoration:") + lines.join(QLatin1Char(' '));
    if (run.style.obfuscated)
        css << QStringLiteral("background-color:") + kObfuscatedGround;
    return QStringLiteral("<span style=\"") + css.join(QLatin1Char(';')) + QStringLiteral("\">") +
           toQt(run.text).toHtmlEscaped() + QStringLiteral("</span>");
}

} // namespace

QString toolTipWithPreview(const QString& toolTip, const QString& text) {
    const std::string utf8 = fromQt(text);
    if (!hasFormattingCodes(utf8))
        return toolTip;
    const std::vector<StyledLine> lines = styledLines(utf8);
    QString html = Qt::convertFromPlainText(toolTip);
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"6\" bgcolor=\"") + kGround +
            QStringLiteral("\"><tr><td style=\"white-space:pre-wrap\">");
    for (std::size_t i = 0; i < lines.size() && i < kMostLines; ++i) {
        if (i > 0)
            html += QStringLiteral("<br>");
        for (const StyledRun& run : lines[i])
            html += runHtml(run);
    }
    if (lines.size() > kMostLines)
        html += QStringLiteral("<br><span style=\"color:#FFFFFF\">…</span>");
    html += QStringLiteral("</td></tr></table>");
    return html;
}

} // namespace kestrune::ui
