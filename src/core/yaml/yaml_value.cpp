#include "yaml_value.h"

#include <algorithm>
#include <unordered_map>

namespace kestrune::yaml {

namespace {

struct KeyRef {
    ValueKind kind;
    std::string_view text;
    bool operator==(const KeyRef&) const = default;
};

struct KeyRefHash {
    std::size_t operator()(const KeyRef& key) const {
        return std::hash<std::string_view>{}(key.text) * 31 + static_cast<std::size_t>(key.kind);
    }
};

} // namespace

std::string_view kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::String:
        return "string";
    case ValueKind::Boolean:
        return "boolean";
    case ValueKind::Integer:
        return "integer";
    case ValueKind::Float:
        return "float";
    case ValueKind::Null:
        return "null";
    case ValueKind::Timestamp:
        return "timestamp";
    case ValueKind::Sequence:
        return "sequence";
    case ValueKind::Mapping:
        return "mapping";
    }
    return "unknown";
}

Value::Value() {
    static const auto null = std::make_shared<const Data>();
    data_ = null;
}

Value Value::scalar(ValueKind kind, std::string text) {
    auto data = std::make_shared<Data>();
    data->kind = kind;
    data->text = std::move(text);
    return Value(std::move(data));
}

Value Value::string(std::string text) {
    return scalar(ValueKind::String, std::move(text));
}

Value Value::integer(std::int64_t number) {
    return scalar(ValueKind::Integer, std::to_string(number));
}

Value Value::integer(std::string digits) {
    return scalar(ValueKind::Integer, std::move(digits));
}

Value Value::boolean(bool truth) {
    return scalar(ValueKind::Boolean, truth ? "true" : "false");
}

Value Value::null() {
    return Value();
}

Value Value::floating(std::string text) {
    return scalar(ValueKind::Float, std::move(text));
}

Value Value::timestamp(std::string text) {
    return scalar(ValueKind::Timestamp, std::move(text));
}

Value Value::collection(ValueKind kind, std::vector<Value> children) {
    auto data = std::make_shared<Data>();
    data->kind = kind;
    data->children = std::move(children);
    return Value(std::move(data));
}

Value Value::sequence(std::vector<Value> items) {
    return collection(ValueKind::Sequence, std::move(items));
}

Value Value::mapping(std::vector<Entry> entries) {
    std::vector<Value> alternating;
    alternating.reserve(2 * entries.size());
    for (Entry& entry : entries) {
        alternating.push_back(std::move(entry.first));
        alternating.push_back(std::move(entry.second));
    }
    return collection(ValueKind::Mapping, uniqueEntries(std::move(alternating)));
}

const Value* Value::find(std::string_view name) const {
    for (std::size_t entry = 0; entry < entryCount(); ++entry) {
        const Value& candidate = key(entry);
        if (candidate.isString() && candidate.text() == name)
            return &value(entry);
    }
    return nullptr;
}

bool Value::operator==(const Value& other) const {
    if (data_ == other.data_)
        return true;
    if (kind() != other.kind() || text() != other.text() ||
        data_->children.size() != other.data_->children.size())
        return false;
    for (std::size_t i = 0; i < data_->children.size(); ++i)
        if (!(data_->children[i] == other.data_->children[i]))
            return false;
    return true;
}

bool sameContent(const Value& a, const Value& b) {
    if (a.sharesWith(b))
        return true;
    if (a.kind() != b.kind())
        return false;
    if (a.isScalar())
        return a.text() == b.text();
    if (a.kind() == ValueKind::Sequence) {
        const auto left = a.items();
        const auto right = b.items();
        return std::equal(left.begin(), left.end(), right.begin(), right.end(), sameContent);
    }
    if (a.entryCount() != b.entryCount())
        return false;
    std::unordered_map<KeyRef, std::size_t, KeyRefHash> index;
    index.reserve(b.entryCount());
    for (std::size_t i = 0; i < b.entryCount(); ++i)
        index.emplace(KeyRef{b.key(i).kind(), b.key(i).text()}, i);
    for (std::size_t i = 0; i < a.entryCount(); ++i) {
        const auto found = index.find(KeyRef{a.key(i).kind(), a.key(i).text()});
        if (found == index.end() || !sameContent(a.value(i), b.value(found->second)))
            return false;
    }
    return true;
}

std::vector<Value> uniqueEntries(std::vector<Value> combined) {
    const std::size_t pairs = combined.size() / 2;
    std::vector<Value> entries;
    entries.reserve(combined.size());
    const auto sameKey = [](const Value& a, const Value& b) {
        return a.kind() == b.kind() && a.text() == b.text();
    };
    if (pairs <= 16) {
        for (std::size_t i = 0; i < pairs; ++i) {
            bool replaced = false;
            for (std::size_t e = 0; e < entries.size(); e += 2) {
                if (sameKey(entries[e], combined[2 * i])) {
                    entries[e + 1] = std::move(combined[2 * i + 1]);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                entries.push_back(std::move(combined[2 * i]));
                entries.push_back(std::move(combined[2 * i + 1]));
            }
        }
        return entries;
    }
    // The keys' texts stay where `combined` holds them while the index lives.
    std::unordered_map<KeyRef, std::size_t, KeyRefHash> index;
    index.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const Value& key = combined[2 * i];
        const auto [place, inserted] =
            index.try_emplace(KeyRef{key.kind(), key.text()}, entries.size());
        if (inserted) {
            entries.push_back(key);
            entries.push_back(std::move(combined[2 * i + 1]));
        } else {
            entries[place->second + 1] = std::move(combined[2 * i + 1]);
        }
    }
    return entries;
}

} // namespace kestrune::yaml
