#include "record_in_place.h"

#include "yaml_reader.h"

namespace kestrune {

using yaml::InPlaceProblem;
using yaml::Value;

Expected<std::optional<std::string>, InPlaceProblem>
changedInPlace(const yaml::Document& document, std::shared_ptr<const yaml::SourceDocument> source,
               const std::vector<KeyChange>& changes, const Value& record, yaml::Document& readBack,
               yaml::SourceDocument& readBackSource) {
    yaml::InPlaceEdit edit = yaml::InPlaceEdit::open(document, std::move(source));
    if (edit.document().root().kind() != yaml::ValueKind::Mapping)
        return std::optional<std::string>();
    for (const KeyChange& change : changes) {
        const bool same = change.before.has_value() == change.after.has_value() &&
                          (!change.before || *change.before == *change.after);
        if (same)
            continue;
        if (!change.key.isString())
            return Failure{
                InPlaceProblem{InPlaceProblem::Kind::KeyNotPlain, std::string(change.key.text())}};
        const std::string_view key = change.key.text();
        Expected<void, InPlaceProblem> done;
        if (!change.before)
            done = edit.insert({}, key, *change.after);
        else if (!change.after)
            done = edit.remove({}, key);
        else if (change.itemWise)
            done = edit.setItems({yaml::PathStep::keyed(key)}, *change.after);
        else
            done = edit.set({yaml::PathStep::keyed(key)}, *change.after);
        if (!done)
            return Failure{done.error()};
    }
    auto changed = edit.finish(&readBack, &readBackSource);
    if (!changed)
        return Failure{changed.error()};
    // What the file now reads as must be the record the save writes.
    if (!yaml::sameContent(readBack.root(), record))
        return Failure{InPlaceProblem{InPlaceProblem::Kind::ReadsDifferently, {}}};
    return std::optional<std::string>(std::move(changed).value());
}

} // namespace kestrune
