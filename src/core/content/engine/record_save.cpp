#include "record_save.h"

#include "description_text.h"
#include "growing_name_list.h"
#include "yaml_writer.h"

#include <algorithm>
#include <cassert>
#include <system_error>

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
    if (field.written == Written::DescriptionLines) {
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
        if (field.written == Written::Nothing)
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

RecordSave saveRecord(const FormTexts& form, const ContentCatalogue& catalogue) {
    const RecordKind& kind = form.kind();
    const GrowingNameList list(catalogue.names(kind.list), contentFolder(kind.list).fileBoxHead);
    RecordSave save;
    save.kind = &kind;
    auto plan = planSave(RecordSession(kind), form, list, catalogue);
    if (!plan) {
        const SaveRefusal& refusal = plan.error();
        save.refusal = refusal;
        save.nameProblem = refusal.nameProblem;
        save.link = refusal.link;
        save.result = refusal.reason == SaveRefusal::Reason::BadName ? RecordSave::Result::BadName
                      : refusal.reason == SaveRefusal::Reason::LinkOutside
                          ? RecordSave::Result::LinkOutside
                          : RecordSave::Result::Refused;
        return save;
    }
    const SessionSave saved = commitSave(plan.value());
    save.file = saved.file;
    save.writeError = saved.writeError;
    save.saved = saved;
    save.result = saved.result == SessionSave::Result::Overwritten ? RecordSave::Result::Overwritten
                  : saved.result == SessionSave::Result::Created   ? RecordSave::Result::Created
                                                                 : RecordSave::Result::WriteFailed;
    return save;
}

} // namespace kestrune
