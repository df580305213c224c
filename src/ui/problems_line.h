#pragma once

#include "module_check.h"
#include "name_index.h"
#include "record_kind.h"

#include <QLabel>

#include <cstddef>
#include <vector>

namespace kestrune {
class ContentCatalogue;
}

namespace kestrune::ui {

class PanelLists;

// The names a panel's boxes offer, as the check of its form looks them up:
// the lists as they grow for the kinds whose lists grow, else as read at start.
class PanelNames final : public NameLookup {
public:
    PanelNames(PanelLists& lists, const RecordKind& kind, const ContentCatalogue& catalogue)
        : lists_(lists), kind_(kind), catalogue_(catalogue) {}
    bool contains(ListId list, std::string_view name) const override;
    std::optional<std::size_t> rowOf(ListId list, std::string_view name) const override;

private:
    PanelLists& lists_;
    const RecordKind& kind_;
    const ContentCatalogue& catalogue_;
};

// "2 个问题" below a form: the check's findings for the file shown, as the
// form stands, each in the line's tooltip and in the list a click opens.
// Without findings the line is empty and keeps its place.
class ProblemsLine final : public QLabel {
    Q_OBJECT
public:
    explicit ProblemsLine(QWidget* parent = nullptr);

    void showFindings(std::vector<Finding> findings);
    const std::vector<Finding>& findings() const { return findings_; }
    // A finding as the list and the tooltips give it.
    static QString itemOf(const Finding& finding);

signals:
    // The user picked finding `index` from the list.
    void picked(std::size_t index);

private:
    void showList();

    std::vector<Finding> findings_;
};

} // namespace kestrune::ui
