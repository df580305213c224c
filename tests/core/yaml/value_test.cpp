#include "value_builders.h"
#include "yaml_key_index.h"
#include "yaml_reader.h"
#include "yaml_value.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kestrune::yaml {
namespace {

using testing::map;
using testing::seq;
using testing::str;

// Large documents, whose arenas' blocks a thread keeps for the next one:
// what is still held stays intact, and a document freed on another thread,
// which then ends, takes its blocks along.
TEST(Value, LargeDocumentsReuseOnlyFreedMemory) {
    const auto text = [](char letter) {
        std::string yaml;
        for (int i = 0; i < 20000; ++i)
            yaml.append("k").append(std::to_string(i)).append(": ").append(40, letter).append("\n");
        return yaml;
    };
    const std::string a = text('a'), b = text('b');
    const Value first = readDocument(a)->root();
    Value second = readDocument(b)->root();
    std::thread([held = std::move(second)]() mutable { held = Value(); }).join();
    for (int round = 0; round < 3; ++round) {
        const Value again = readDocument(round % 2 == 0 ? b : a)->root();
        EXPECT_EQ(again.value(19999).text(), std::string(40, round % 2 == 0 ? 'b' : 'a'));
    }
    // More blocks than a thread keeps, of many sizes, some documents held.
    std::vector<std::pair<Value, std::string>> held;
    for (int size = 1; size <= 12; ++size) {
        std::string yaml;
        for (int i = 0; i < 3000 * size; ++i)
            yaml.append("k")
                .append(std::to_string(i))
                .append(": v")
                .append(std::to_string(size))
                .append("\n");
        Value root = readDocument(yaml)->root();
        if (size % 3 == 0)
            held.emplace_back(std::move(root), "v" + std::to_string(size));
    }
    for (const auto& [root, text] : held)
        EXPECT_EQ(root.value(root.entryCount() - 1).text(), text);
    ASSERT_EQ(first.entryCount(), 20000u);
    EXPECT_EQ(first.value(12345).text(), std::string(40, 'a'));
    EXPECT_TRUE(first == readDocument(a)->root());
}

TEST(Value, AMappingKeepsTheFirstPlaceAndTheLastValueOfARepeatedKey) {
    const Value mapping = Value::mapping({{str("b"), str("1")},
                                          {str("a"), str("2")},
                                          {Value::integer(1), str("int")},
                                          {str("b"), str("3")},
                                          {str("1"), str("str")}});
    ASSERT_EQ(mapping.entryCount(), 4u);
    EXPECT_EQ(mapping.key(0).text(), "b");
    EXPECT_EQ(mapping.value(0).text(), "3");
    EXPECT_EQ(mapping.find("1")->text(), "str"); // the integer key is another key
    EXPECT_EQ(mapping.find("missing"), nullptr);
}

TEST(Value, EqualityLooksAtKindTextAndOrderAllTheWayDown) {
    const Value a = map({{"k", seq({str("x"), Value::integer(1)})}});
    EXPECT_EQ(a, map({{"k", seq({str("x"), Value::integer(1)})}}));
    EXPECT_NE(a, map({{"k", seq({str("x"), str("1")})}}));          // kind
    EXPECT_NE(a, map({{"k", seq({Value::integer(1), str("x")})}})); // order
    EXPECT_NE(a, map({{"k", seq({str("x")})}}));
    EXPECT_NE(Value::null(), str(""));
    EXPECT_EQ(Value::boolean(true).text(), "true");
    EXPECT_TRUE(Value::boolean(true).isTrue());
    EXPECT_FALSE(str("true").isTrue());
}

TEST(Value, SameContentIgnoresTheOrderOfKeysOnly) {
    const Value a = map({{"x", str("1")}, {"y", seq({str("a"), str("b")})}});
    EXPECT_TRUE(sameContent(a, map({{"y", seq({str("a"), str("b")})}, {"x", str("1")}})));
    EXPECT_FALSE(sameContent(a, map({{"y", seq({str("b"), str("a")})}, {"x", str("1")}})));
    EXPECT_FALSE(sameContent(a, map({{"x", str("1")}})));
    EXPECT_FALSE(sameContent(a, map({{"x", Value::integer(1)}, {"y", seq({str("a"), str("b")})}})));
}

TEST(Value, CopiesShareTheirContent) {
    const Value list = seq({str("a")});
    const Value holder = map({{"x", list}, {"y", list}});
    EXPECT_TRUE(holder.find("x")->sharesWith(*holder.find("y")));
    EXPECT_FALSE(list.sharesWith(seq({str("a")})));
    EXPECT_TRUE(Value().sharesWith(Value::null()));
}

// Texts go to C interfaces (libyaml, Qt) as pointer and size: an empty one
// must still point somewhere, as a string's does.
TEST(Value, AnEmptyTextStillHasItsBytes) {
    const auto read = readDocument("a: ''\nb:\nc: []\n");
    ASSERT_TRUE(read.ok());
    const Value& root = read->root();
    for (const Value& value :
         {Value(), Value::string(""), *root.find("a"), *root.find("b"), *root.find("c"), root}) {
        EXPECT_NE(value.text().data(), nullptr) << kindName(value.kind());
        EXPECT_TRUE(value.text().empty());
    }
}

// KeyIndex gives what Value::find gives, for every key of a mapping and for
// names it lacks: keys that share a slot, keys that are not strings, the
// empty key, and a mapping too large to be indexed.
TEST(KeyIndex, FindsWhatFindFinds) {
    std::string many;
    for (int key = 0; key < 70; ++key)
        many += "k" + std::to_string(key) + ": " + std::to_string(key) + "\n";
    const std::vector<std::string> documents = {
        "aXbYc: 1\naZbWc: 2\naQbRc: 3\n", // one slot for all three
        "1: int\ntrue: bool\n~: null\n'1': string\n'': empty\n",
        "name: n\nneed-level: 1\nneed-class: k\ntemplate: t\ntemplate-not-appraisal: u\n",
        "{}\n",
        "[a, b]\n",
        many,
    };
    const std::vector<std::string> absent = {"", "aYbYc", "2", "true", "k70", "nam", "names"};
    for (const std::string& text : documents) {
        const auto document = readDocument(text);
        ASSERT_TRUE(document.ok()) << text;
        const Value& root = document->root();
        const KeyIndex index(root);
        std::vector<std::string> names = absent;
        for (std::size_t entry = 0; entry < root.entryCount(); ++entry)
            names.emplace_back(root.key(entry).text());
        for (const std::string& name : names)
            EXPECT_EQ(index.find(name), root.find(name)) << text << " / " << name;
    }
}

} // namespace
} // namespace kestrune::yaml
