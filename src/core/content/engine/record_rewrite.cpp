#include "record_rewrite.h"

#include "description_text.h"
#include "yaml_writer.h"

#include <algorithm>
#include <cassert>

namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

namespace {

Value fixedValue(const FixedValue& fixed) {
    if (fixed.kind == ValueKind::Sequence)
        return Value::sequence({});
    return Value::scalar(fixed.kind, std::string(fixed.text));
}

Value writtenValue(const FieldSpec& field, const std::string& text) {
    if (field.inOrderColumns().written == Written::DescriptionLines) {
        std::vector<Value> lines;
        for (std::string& line : descriptionLines(text))
            lines.push_back(Value::string(std::move(line)));
        return Value::sequence(std::move(lines));
    }
    return Value::string(text);
}

// The value of `prefix` (a dotted path, "" for the record itself): the
// fields whose keys lie below it, gathered into mappings in table order.
Value valueBelow(const FormTexts& form, std::string_view prefix) {
    const RecordKind& kind = form.kind();
    std::vector<Value::Entry> entries;
    std::vector<std::string_view> done;
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        if (field.inOrderColumns().written == Written::Nothing)
            continue;
        std::string_view key = field.key;
        if (!prefix.empty()) {
            if (!key.starts_with(prefix) || key.size() <= prefix.size() ||
                key[prefix.size()] != '.')
                continue;
            key.remove_prefix(prefix.size() + 1);
        }
        const std::size_t dot = key.find('.');
        const std::string_view step = key.substr(0, dot);
        if (std::find(done.begin(), done.end(), step) != done.end())
            continue;
        done.push_back(step);
        if (dot == std::string_view::npos) {
            entries.emplace_back(Value::string(std::string(step)), writtenValue(field, form.at(i)));
        } else {
            const std::string below =
                prefix.empty() ? std::string(step) : std::string(prefix) + "." + std::string(step);
            entries.emplace_back(Value::string(std::string(step)), valueBelow(form, below));
        }
    }
    return Value::mapping(std::move(entries));
}

} // namespace

Value recordFromForm(const FormTexts& form) {
    const RecordKind& kind = form.kind();
    const Value shown = valueBelow(form, "");
    std::vector<Value::Entry> entries;
    entries.reserve(kind.keys.size());
    for (const std::string_view key : kind.keys) {
        if (const Value* value = shown.find(key)) {
            entries.emplace_back(Value::string(std::string(key)), *value);
            continue;
        }
        const auto fixed = std::find_if(kind.fixedValues.begin(), kind.fixedValues.end(),
                                        [&](const FixedValue& f) { return f.key == key; });
        assert(fixed != kind.fixedValues.end() && "every key is shown or fixed");
        entries.emplace_back(Value::string(std::string(key)), fixedValue(*fixed));
    }
    return Value::mapping(std::move(entries));
}

} // namespace kestrune
