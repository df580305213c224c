#include "problems_line.h"

#include "check_rules.h"
#include "content_catalogue.h"
#include "name_models.h"
#include "panel_words.h"
#include "qt_text.h"

#include <QMenu>

namespace kestrune::ui {

bool PanelNames::contains(ListId list, std::string_view name) const {
    return lists_.offers(kind_, list, name);
}

std::optional<std::size_t> PanelNames::rowOf(ListId list, std::string_view name) const {
    return catalogue_.rowOf(list, name);
}

ProblemsLine::ProblemsLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    connect(this, &QLabel::linkActivated, this, &ProblemsLine::showList);
}

QString ProblemsLine::itemOf(const Finding& finding) {
    return toQt(messages::problemItem(finding.line, finding.message, ruleName(finding.rule)));
}

void ProblemsLine::showFindings(std::vector<Finding> findings) {
    findings_ = std::move(findings);
    if (findings_.empty()) {
        clear();
        setToolTip(QString());
        return;
    }
    setText(QStringLiteral("<a href=\"#\" style=\"color: #b25e00;\">⚠ %1</a>")
                .arg(toQt(messages::problemsLine(findings_.size())).toHtmlEscaped()));
    QStringList items;
    for (const Finding& finding : findings_)
        items.push_back(itemOf(finding));
    setToolTip(items.join(QLatin1Char('\n')));
}

void ProblemsLine::showList() {
    QMenu menu(this);
    for (std::size_t i = 0; i < findings_.size(); ++i)
        connect(menu.addAction(itemOf(findings_[i])), &QAction::triggered, this,
                [this, i] { emit picked(i); });
    menu.exec(mapToGlobal(QPoint(0, height())));
}

} // namespace kestrune::ui
