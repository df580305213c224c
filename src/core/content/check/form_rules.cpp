#include "form_rules.h"

#include "file_rules.h"
#include "record_references.h"

#include <algorithm>
#include <string_view>

namespace kestrune {

namespace {

bool changed(const RecordSession& session, const FormTexts& texts, std::size_t field) {
    return texts.at(field) != session.fields()[field].text;
}

// What the references of a changed widget name now, as the check would say
// it of the file a save writes.
void referencesOf(const FieldSpec& field, std::string_view text, const NameLookup& index,
                  std::vector<Finding>& found) {
    const ListId list = field.choices.list;
    if (field.type != WidgetType::LinesBox) {
        if (!text.empty() && !index.contains(list, text))
            found.push_back({0, 0, CheckRule::DanglingReference,
                             messages::danglingReference(field.key, text, list),
                             std::string(field.key)});
        return;
    }
    const std::vector<std::string> names = linesOf(text);
    for (std::size_t item = 0; item < names.size(); ++item)
        if (!names[item].empty() && !index.contains(list, names[item]))
            found.push_back({0, 0, CheckRule::DanglingReference,
                             messages::danglingItem(field.key, item, names[item], list),
                             std::string(field.key)});
}

bool holdsNothing(const RecordSession& session, const FormTexts& texts) {
    const RecordKind& kind = session.kind();
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        if ((!field.key.empty() || field.type == WidgetType::OtherKeys) && !texts.at(i).empty())
            return false;
    }
    return true;
}

} // namespace

std::vector<Finding> loadedFindings(const RecordSession& session, const ContentCatalogue& catalogue,
                                    const NameLookup& index) {
    const std::string* text = session.loadedText();
    if (session.isNew() || text == nullptr)
        return {};
    return checkFileText(session.kind().list, *text, catalogue, index, FindingKeys::Kept);
}

std::vector<Finding> formFindings(const RecordSession& session, const FormTexts& texts,
                                  const std::vector<Finding>& loaded, const NameLookup& index) {
    const RecordKind& kind = session.kind();
    std::vector<Finding> found;
    for (const Finding& finding : loaded) {
        const std::optional<std::size_t> field = fieldOf(kind, finding);
        const bool gone =
            (field && changed(session, texts, *field)) || finding.rule == CheckRule::EmptyRecord;
        if (!gone)
            found.push_back(finding);
    }
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        // A YAML face holds YAML, not names; its references are known on save.
        if (namesFiles(field) && session.fields()[i].face == Face::Natural &&
            changed(session, texts, i))
            referencesOf(field, texts.at(i), index, found);
    }
    if (appliesTo(CheckRule::EmptyRecord, kind) && holdsNothing(session, texts))
        found.push_back({0, 0, CheckRule::EmptyRecord, messages::emptyRecord()});
    return found;
}

std::optional<std::size_t> fieldOf(const RecordKind& kind, const Finding& finding) {
    return fieldOfKey(kind, finding.key);
}

std::optional<std::size_t> fieldOfKey(const RecordKind& kind, std::string_view path) {
    // An item of a list stands in its list's widget.
    const std::string_view key = path.substr(0, path.find('['));
    if (key.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        if (field.key.empty())
            continue;
        const bool within = key.starts_with(field.key) &&
                            (key.size() == field.key.size() || key[field.key.size()] == '.');
        if (within ||
            (kind.load == LoadMode::StopAtFirst && field.inOrderColumns().preferredKey == key))
            return i;
    }
    if (kind.load != LoadMode::EveryKey)
        return std::nullopt;
    for (std::size_t i = 0; i < kind.fields.size(); ++i)
        if (kind.fields[i].type == WidgetType::OtherKeys)
            return i;
    return std::nullopt;
}

} // namespace kestrune
