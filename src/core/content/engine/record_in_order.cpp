#include "record_in_order.h"

#include "ascii_case.h"
#include "description_text.h"
#include "utf8.h"
#include "yaml_key_index.h"

#include <algorithm>
#include <array>

namespace kestrune {

using yaml::Value;
using yaml::ValueKind;

namespace {

// The table's rows in the order of `step`, leaving out those without one.
// A kind's table has a few dozen rows at most: the order is worked out on
// the stack, as a module check does it for each of a hundred thousand files.
class RowOrder {
public:
    RowOrder(const RecordKind& kind, int InOrderColumns::*step) {
        for (std::size_t i = 0; i < kind.fields.size() && count_ < rows_.size(); ++i)
            if (kind.fields[i].inOrderColumns().*step > 0)
                rows_[count_++] = i;
        std::sort(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(count_),
                  [&](std::size_t a, std::size_t b) {
                      return kind.fields[a].inOrderColumns().*step <
                             kind.fields[b].inOrderColumns().*step;
                  });
    }
    const std::size_t* begin() const { return rows_.data(); }
    const std::size_t* end() const { return rows_.data() + count_; }

private:
    std::array<std::size_t, 64> rows_{};
    std::size_t count_ = 0;
};

RowOrder rowsInOrder(const RecordKind& kind, int InOrderColumns::*step) {
    return RowOrder(kind, step);
}

// Fills the form field by field; the first field that fails ends the load.
// Without `texts`, only where it ends is found: no text is made.
class FormFiller {
public:
    FormFiller(const RecordKind& kind, InOrderFill& load, const ContentCatalogue& catalogue,
               const RowLookup& rowOf, bool texts)
        : kind_(kind), load_(load), catalogue_(catalogue), rowOf_(rowOf), texts_(texts) {}

    // `rootKeys`: the root's keys, if the caller has indexed them.
    void fill(const Value& root, const yaml::KeyIndex* rootKeys = nullptr) {
        if (texts_)
            load_.shown.reserve(kind_.fields.size());
        if (root.kind() != ValueKind::Mapping) {
            load_.stop = LoadStop(LoadStop::Reason::RootNotMapping);
            return;
        }
        std::optional<yaml::KeyIndex> own;
        rootKeys_ = rootKeys != nullptr ? rootKeys : &own.emplace(root);
        for (const std::size_t row : rowsInOrder(kind_, &InOrderColumns::loadStep)) {
            row_ = row;
            if (!fillField(kind_.fields[row], root))
                return;
        }
    }

private:
    bool stop(LoadStop::Reason reason, std::string_view key, std::string detail = {},
              std::optional<ValueKind> valueKind = {}) {
        LoadStop why{reason};
        why.field = row_;
        why.key = key;
        why.detail = std::move(detail);
        why.valueKind = valueKind;
        load_.stop = std::move(why);
        return false;
    }
    void change(std::string_view text, std::optional<std::size_t> choice = {}) {
        if (texts_)
            load_.shown.push_back({row_, Face::Natural, std::string(text), choice});
    }

    // The value at a dotted key path. Each step before the last must be a
    // mapping; nullptr (after stopping) when something on the way is missing.
    const Value* lookUp(const Value& root, std::string_view path) {
        const Value* mapping = &root;
        std::size_t start = 0;
        for (;;) {
            const std::size_t dot = path.find('.', start);
            const std::string_view key = path.substr(start, dot - start);
            const std::string_view dotted = path.substr(0, dot);
            const Value* value = mapping == &root ? rootKeys_->find(key) : mapping->find(key);
            if (value == nullptr) {
                stop(LoadStop::Reason::MissingKey, dotted);
                return nullptr;
            }
            if (dot == std::string_view::npos)
                return value;
            if (value->kind() != ValueKind::Mapping) {
                stop(LoadStop::Reason::NotMapping, dotted, {}, value->kind());
                return nullptr;
            }
            mapping = value;
            start = dot + 1;
        }
    }

    std::optional<std::string_view> textOf(const Value& value, TextForm form,
                                           std::string_view key) {
        const auto shown = textFormView(value, form);
        if (shown)
            return shown.value();
        if (shown.error().kind == ValueKind::Null)
            stop(LoadStop::Reason::NullValue, key);
        else
            stop(LoadStop::Reason::NotText, key, {}, shown.error().kind);
        return std::nullopt;
    }

    bool fillField(const FieldSpec& field, const Value& root) {
        const InOrderColumns& columns = field.inOrderColumns();
        if (field.type == WidgetType::DescriptionBox)
            change({}); // emptied before the key is looked at
        std::string_view key = field.key;
        const Value* value = nullptr;
        if (columns.optional) {
            // The preferred key if the file has it, else the key; with
            // neither, the widget keeps what it shows.
            for (const std::string_view candidate : {columns.preferredKey, field.key}) {
                if (!candidate.empty() && (value = rootKeys_->find(candidate)) != nullptr) {
                    key = candidate;
                    break;
                }
            }
            if (value == nullptr)
                return true;
        } else if ((value = lookUp(root, field.key)) == nullptr) {
            return false;
        }
        if (field.type == WidgetType::DescriptionBox)
            return description(*value, key);
        switch (columns.match) {
        case Match::None: {
            auto shown = textOf(*value, columns.textForm, key);
            if (!shown)
                return false;
            change(*shown);
            return true;
        }
        case Match::Flag:
            return flag(field, *value, key);
        case Match::ListedName:
            return listedName(field, *value, key);
        }
        return false;
    }

    bool flag(const FieldSpec& field, const Value& value, std::string_view key) {
        const auto shown = textOf(value, field.inOrderColumns().textForm, key);
        if (!shown)
            return false;
        // The choices are lower case.
        const NameList& choices = choicesOf(field, catalogue_);
        const auto position =
            std::find_if(choices.begin(), choices.end(), [text = *shown](std::string_view choice) {
                return choice.size() == text.size() &&
                       std::equal(choice.begin(), choice.end(), text.begin(),
                                  [](char a, char b) { return a == asciiLower(b); });
            });
        if (position == choices.end())
            return stop(LoadStop::Reason::BadFlag, key, std::string(*shown));
        change(*position, static_cast<std::size_t>(position - choices.begin()));
        return true;
    }

    // The value itself must be a listed name: a number never matches, even
    // when a file of that name is listed.
    bool listedName(const FieldSpec& field, const Value& value, std::string_view key) {
        const NameList& names = choicesOf(field, catalogue_);
        const auto row = value.isString() ? rowOfChoice(field, names, value.text()) : std::nullopt;
        if (!row) {
            const auto shown = textForm(value, field.inOrderColumns().textForm);
            if (shown)
                return stop(LoadStop::Reason::UnlistedName, key, shown.value());
            return stop(LoadStop::Reason::UnlistedName, key, {}, value.kind());
        }
        change(names[*row], *row);
        return true;
    }

    // A name list is searched as the catalogue keeps it: a module's tens of
    // thousands of files each name a few of its hundreds of thousands.
    std::optional<std::size_t> rowOfChoice(const FieldSpec& field, const NameList& choices,
                                           std::string_view name) const {
        if (field.choices.from == Choices::From::Names)
            return rowOf_ ? rowOf_(field.choices.list, name)
                          : catalogue_.rowOf(field.choices.list, name);
        const auto position = std::find(choices.begin(), choices.end(), name);
        if (position == choices.end())
            return std::nullopt;
        return static_cast<std::size_t>(position - choices.begin());
    }

    // Each element at the start of its line; a string gives one line per
    // character, a mapping one line per key. Without texts the elements are
    // only looked at.
    bool description(const Value& value, std::string_view key) {
        std::vector<std::string> elements;
        std::size_t seen = 0;
        std::optional<std::size_t> badElement;
        const auto add = [&](const Value& element) {
            ++seen;
            if (!element.isString()) {
                badElement = seen;
                return false;
            }
            if (texts_)
                elements.emplace_back(element.text());
            return true;
        };
        switch (value.kind()) {
        case ValueKind::String: {
            const std::string_view text = value.text();
            std::size_t offset = 0;
            while (texts_ && offset < text.size()) {
                const std::size_t start = offset;
                utf8::decodeAt(text, offset);
                elements.emplace_back(text.substr(start, offset - start));
            }
            break;
        }
        case ValueKind::Sequence:
            for (const Value& item : value.items())
                if (!add(item))
                    break;
            break;
        case ValueKind::Mapping:
            for (std::size_t i = 0; i < value.entryCount(); ++i)
                if (!add(value.key(i)))
                    break;
            break;
        default:
            return stop(LoadStop::Reason::BadIntroduce, key, {}, value.kind());
        }
        if (texts_)
            load_.shown.back().text = descriptionText(elements);
        if (badElement) {
            stop(LoadStop::Reason::IntroduceItem, key);
            load_.stop->index = *badElement;
            return false;
        }
        return true;
    }

    const RecordKind& kind_;
    InOrderFill& load_;
    const ContentCatalogue& catalogue_;
    std::size_t row_ = 0;
    const RowLookup& rowOf_;
    bool texts_;
    const yaml::KeyIndex* rootKeys_ = nullptr; // while fill() runs
};

// The rows a load that stopped did not fill: the one it stopped at and
// those after it in the order of `step`.
std::vector<std::size_t> unreachedRows(const RecordKind& kind, const InOrderFill& fill,
                                       int InOrderColumns::*step) {
    std::vector<std::size_t> rows;
    if (!fill.stop)
        return rows;
    // A file that could not be read, or held no mapping, filled nothing.
    const bool nothing = fill.stop->reason == LoadStop::Reason::ReadFailed ||
                         fill.stop->reason == LoadStop::Reason::RootNotMapping;
    const int from = nothing ? 0 : kind.fields[fill.stop->field].inOrderColumns().*step;
    for (const std::size_t row : rowsInOrder(kind, step)) {
        const bool filled =
            std::any_of(fill.shown.begin(), fill.shown.end(),
                        [&](const FieldShown& shown) { return shown.field == row; });
        if (kind.fields[row].inOrderColumns().*step >= from && !filled)
            rows.push_back(row);
    }
    return rows;
}

} // namespace

InOrderFill defaultsInOrder(const RecordKind& kind, const ContentCatalogue& catalogue) {
    InOrderFill fill;
    for (const std::size_t row : rowsInOrder(kind, &InOrderColumns::defaultStep)) {
        const FieldSpec& field = kind.fields[row];
        switch (field.defaultValue.from) {
        case DefaultValue::From::Nothing:
        case DefaultValue::From::Yaml: // the kinds that keep every key start from values
            break;
        case DefaultValue::From::Text:
            fill.shown.push_back({row, Face::Natural, std::string(field.defaultValue.text)});
            break;
        case DefaultValue::From::FirstChoice: {
            const NameList& choices = choicesOf(field, catalogue);
            if (choices.empty()) {
                LoadStop why{LoadStop::Reason::EmptyChoiceList};
                why.field = row;
                fill.stop = std::move(why);
                fill.unreached = unreachedRows(kind, fill, &InOrderColumns::defaultStep);
                return fill;
            }
            fill.shown.push_back({row, Face::Natural, choices.front(), std::size_t{0}});
            break;
        }
        }
    }
    return fill;
}

const NameList& choicesOf(const FieldSpec& field, const ContentCatalogue& catalogue) {
    static const NameList none;
    switch (field.choices.from) {
    case Choices::From::Nothing:
        return none;
    case Choices::From::Flags:
        return flagChoices();
    case Choices::From::Names:
        return catalogue.names(field.choices.list);
    }
    return none;
}

InOrderFill fillInOrder(const RecordKind& kind, const yaml::Document& document,
                        const ContentCatalogue& catalogue, const RowLookup& rowOf) {
    InOrderFill fill;
    FormFiller(kind, fill, catalogue, rowOf, true).fill(document.root());
    fill.unreached = unreachedRows(kind, fill, &InOrderColumns::loadStep);
    return fill;
}

InOrderFill unreadInOrder(const RecordKind& kind, yaml::ReadError error) {
    InOrderFill fill;
    LoadStop why{LoadStop::Reason::ReadFailed};
    why.readError = std::move(error);
    fill.stop = std::move(why);
    fill.unreached = unreachedRows(kind, fill, &InOrderColumns::loadStep);
    return fill;
}

std::optional<LoadStop> loadStopOf(const RecordKind& kind, const yaml::Document& document,
                                   const ContentCatalogue& catalogue, const RowLookup& rowOf,
                                   const yaml::KeyIndex* rootKeys) {
    InOrderFill fill;
    FormFiller(kind, fill, catalogue, rowOf, false).fill(document.root(), rootKeys);
    return std::move(fill.stop);
}

} // namespace kestrune
