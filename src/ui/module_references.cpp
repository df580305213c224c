#include "module_references.h"

#include "editor_tabs.h"

#include <QMetaObject>
#include <QPointer>

namespace kestrune::ui {

ModuleReferences::ModuleReferences(const ContentCatalogue& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {}

ModuleReferences::~ModuleReferences() = default; // the builder is joined first

void ModuleReferences::start() {
    if (builder_.joinable() || index_)
        return;
    builder_ = std::jthread([this] {
        auto built = std::make_unique<ReferenceIndex>(ReferenceIndex::build(catalogue_));
        QMetaObject::invokeMethod(
            this,
            [this, index = std::shared_ptr<ReferenceIndex>(std::move(built))]() mutable {
                index_ = std::make_unique<ReferenceIndex>(std::move(*index));
                emit ready();
            },
            Qt::QueuedConnection);
    });
}

std::vector<Referrer> ModuleReferences::referrersOf(ListId list, std::string_view name) const {
    return index_ ? index_->referrersOf(list, name) : std::vector<Referrer>();
}

std::size_t ModuleReferences::countOf(ListId list, std::string_view name) const {
    return index_ ? index_->countOf(list, name) : 0;
}

void ModuleReferences::fileSaved(ListId list, std::string_view name) {
    if (!index_)
        return;
    index_->update(list, name, namedFilesOf(catalogue_, list, name));
    emit changed();
}

void ModuleReferences::fileRenamed(ListId list, std::string_view from, std::string_view to,
                                   const std::vector<Referrer>& rewritten) {
    if (!index_)
        return;
    // What the renamed file names goes with it; the files that named it now
    // name the new name.
    index_->update(list, to, index_->namesOf(list, from));
    index_->update(list, from, {});
    for (const Referrer& referrer : rewritten)
        index_->update(referrer.list, referrer.name,
                       namedFilesOf(catalogue_, referrer.list, referrer.name));
    emit changed();
}

bool isNamedList(ListId list) {
    for (const EditorTab& tab : editorTabs())
        for (const RecordKind* kind : tab.kinds)
            for (const FieldSpec& field : kind->fields)
                if (field.choices.from == Choices::From::Names &&
                    field.type != WidgetType::FileBox && field.choices.list == list)
                    return true;
    return false;
}

} // namespace kestrune::ui
