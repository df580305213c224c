#include "read_back.h"

#include "yaml_reader.h"
#include "yaml_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kestrune::fuzz {

using yaml::Node;
using yaml::NodeKind;

void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

namespace {

void expectString(const Node* node, const std::string& expected, const std::string& text) {
    if (node == nullptr || !node->isString() || node->text() != expected)
        fail("a string did not read back as itself: \"" + expected + "\"", text);
}

} // namespace

void checkRecordReadsBack(const Record& record) {
    for (const auto lineEnding : {yaml::LineEnding::Lf, yaml::LineEnding::CrLf}) {
        const std::string text = yaml::writeRecord(record, lineEnding);
        const auto document = yaml::readDocument(text);
        if (!document)
            fail("the written record does not read: " + document.error().detail, text);
        const Node& root = document->root();
        if (root.kind() != NodeKind::Mapping || root.entryCount() != record.size())
            fail("the written record has other keys", text);
        for (const RecordField& field : record) {
            const Node* value = root.find(field.key);
            if (const auto* string = std::get_if<std::string>(&field.value)) {
                expectString(value, *string, text);
            } else if (const auto* number = std::get_if<std::int64_t>(&field.value)) {
                if (value == nullptr || value->kind() != NodeKind::Integer ||
                    value->text() != std::to_string(*number))
                    fail("an integer did not read back", text);
            } else if (const auto* pairs = std::get_if<StringPairs>(&field.value)) {
                if (value == nullptr || value->entryCount() != pairs->size())
                    fail("a mapping did not read back", text);
                for (const auto& [key, string] : *pairs)
                    expectString(value->find(key), string, text);
            } else {
                const auto& items = std::get<StringList>(field.value);
                if (value == nullptr || value->kind() != NodeKind::Sequence ||
                    value->items().size() != items.size())
                    fail("a sequence did not read back", text);
                for (std::size_t i = 0; i < items.size(); ++i)
                    expectString(value->items()[i], items[i], text);
            }
        }
    }
}

} // namespace kestrune::fuzz
