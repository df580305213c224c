// Changing values in place: only the bytes of the changed nodes change, and
// the text reads back as the document with those values changed.
#include "yaml_in_place.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kestrune::yaml {
namespace {

ValuePath path(std::initializer_list<const char*> keys) {
    ValuePath steps;
    for (const char* key : keys)
        steps.push_back(PathStep::keyed(key));
    return steps;
}

Value parsed(std::string_view yaml) {
    auto document = readDocument(yaml);
    EXPECT_TRUE(document.ok()) << yaml;
    return document ? document->root() : Value();
}

std::string edited(std::string_view text, const ValuePath& at, const Value& value) {
    auto edit = InPlaceEdit::open(text);
    EXPECT_TRUE(edit.ok()) << text;
    if (!edit)
        return {};
    const auto done = edit->set(at, value);
    EXPECT_TRUE(done.ok()) << text << " at " << pathText(at);
    auto result = edit->finish();
    EXPECT_TRUE(result.ok()) << text;
    return result ? result.value() : std::string();
}

TEST(InPlace, AScalarKeepsItsStyleWhereItCanAndEveryOtherByte) {
    const struct {
        const char* text;
        ValuePath at;
        const char* to;
        const char* expected;
    } table[] = {
        {"b: 1\na: sword  # 剑\n", path({"a"}), "blade", "b: 1\na: blade  # 剑\n"},
        {"a: 'sword'\n", path({"a"}), "blade", "a: 'blade'\n"},
        {"a: \"sword\"\n", path({"a"}), "it's", "a: \"it's\"\n"},
        {"a: 'sword'\n", path({"a"}), "it's", "a: 'it''s'\n"},
        // Plain cannot hold these: quoted as the writer quotes them.
        {"a: sword\n", path({"a"}), "true", "a: 'true'\n"},
        {"a: sword\n", path({"a"}), "{equip.level}", "a: '{equip.level}'\n"},
        {"a: sword\n", path({"a"}), "tab\there", "a: \"tab\\there\"\n"},
        {"a: 'sword'\n", path({"a"}), "two\nlines", "a: \"two\\nlines\"\n"},
        // Nested, after a byte-order mark, with CR LF, with Chinese around it.
        {"\xEF\xBB\xBFname: 红宝石\r\nentry:\r\n  basic: atk\r\n  random: 火\r\n",
         path({"entry", "basic"}), "攻击",
         "\xEF\xBB\xBFname: 红宝石\r\nentry:\r\n  basic: 攻击\r\n  random: 火\r\n"},
        // In a flow collection, plain holds no indicator.
        {"e: {basic: atk, random: x}\n", path({"e", "basic"}), "a, b",
         "e: {basic: 'a, b', random: x}\n"},
        // A key with no value gets one after a space.
        {"a:\nb: 2\n", path({"a"}), "x", "a: x\nb: 2\n"},
        {"a:  # 空\nb: 2\n", path({"a"}), "x", "a: x  # 空\nb: 2\n"},
        // An anchor nothing names stays; a tag goes with the old kind.
        {"a: &t sword\n", path({"a"}), "blade", "a: &t blade\n"},
        {"a: !!str 10\n", path({"a"}), "blade", "a: blade\n"},
        // A value over several lines becomes one line.
        {"a: long\n  sword\nb: 1\n", path({"a"}), "blade", "a: blade\nb: 1\n"},
        {"a: |-\n  sword\n\nb: 1\n", path({"a"}), "blade", "a: blade\n\nb: 1\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(edited(row.text, row.at, Value::string(row.to)), row.expected);
    }
    // A number stays a number, written plain.
    EXPECT_EQ(edited("hide: 63 # 隐藏\n", path({"hide"}), Value::integer(7)), "hide: 7 # 隐藏\n");
}

TEST(InPlace, ItemsAndFlowListsChangeInPlace) {
    ValuePath second = path({"gems"});
    second.push_back(PathStep::at(1));
    EXPECT_EQ(edited("gems: [红宝石, 蓝宝石]  # 两颗\n", second, Value::string("ruby")),
              "gems: [红宝石, ruby]  # 两颗\n");
    EXPECT_EQ(edited("gems:\n- 红宝石\n- 蓝宝石 # 蓝\n", second, Value::string("ruby")),
              "gems:\n- 红宝石\n- ruby # 蓝\n");
}

TEST(InPlace, RefusesWhatItCannotChangeAloneAndSaysWhy) {
    using Kind = InPlaceProblem::Kind;
    const struct {
        const char* text;
        ValuePath at;
        Kind kind;
    } table[] = {
        {"a: x\n", path({"b"}), Kind::NotFound},
        {"base: &b sword\na: *b\n", path({"a"}), Kind::ThroughAlias},
        {"a: &b sword\nc: *b\n", path({"a"}), Kind::Aliased},
        {"e: &e {basic: x}\nf: *e\n", path({"e", "basic"}), Kind::Aliased},
        {"base: &b {t: x}\nm:\n  <<: *b\n", path({"m", "t"}), Kind::Merged},
        {"a: x\na: y\n", path({"a"}), Kind::DuplicateKey},
        {"[a, b]\n", path({"a"}), Kind::NotFound},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        auto edit = InPlaceEdit::open(row.text);
        ASSERT_TRUE(edit.ok());
        const auto done = edit->set(row.at, Value::string("new"));
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().kind, row.kind);
        EXPECT_FALSE(edit->changed());
    }
    // A collection cannot be written out in lines inside a flow collection.
    auto flow = InPlaceEdit::open("e: {basic: x}\n");
    ASSERT_TRUE(flow.ok());
    const auto refused = flow->set(path({"e", "basic"}), parsed("[a, b]"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, Kind::FlowLayout);
    EXPECT_EQ(refused.error().path, "e.basic");
    EXPECT_EQ(refused.error().line, 1u);
}

TEST(InPlace, AListChangesItemByItemKeepingTheCommentsOfTheRest) {
    const std::string text = "lore:\n# 开头\n- 一\n- 二 # 第二\n# 第三行的说明\n- 三\nname: x\n";
    const struct {
        const char* to;
        const char* expected;
    } table[] = {
        {"[一, 贰, 三]", "lore:\n# 开头\n- 一\n- 贰 # 第二\n# 第三行的说明\n- 三\nname: x\n"},
        {"[一, 三]", "lore:\n# 开头\n- 一\n# 第三行的说明\n- 三\nname: x\n"},
        {"[一, 二]", "lore:\n# 开头\n- 一\n- 二 # 第二\nname: x\n"},
        {"[一, 二, 三, 四, '']",
         "lore:\n# 开头\n- 一\n- 二 # 第二\n# 第三行的说明\n- 三\n- 四\n- ''\nname: x\n"},
        {"[零, 一, 二, 三]",
         "lore:\n# 开头\n- 零\n- 一\n- 二 # 第二\n# 第三行的说明\n- 三\nname: x\n"},
        {"[]", "lore: []\nname: x\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.to);
        auto edit = InPlaceEdit::open(text);
        ASSERT_TRUE(edit.ok());
        ASSERT_TRUE(edit->setItems(path({"lore"}), parsed(row.to)).ok());
        const auto result = edit->finish();
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value(), row.expected);
    }
}

TEST(InPlace, AFlowListTurnsIntoLinesWithItsCommentOnTheKeysLine) {
    EXPECT_EQ(edited("gems: [a, b]  # 宝石\nname: x\n", path({"gems"}), parsed("[a, c]")),
              "gems:  # 宝石\n- a\n- c\nname: x\n");
    EXPECT_EQ(edited("a: 1\nlore: 旧\n", path({"lore"}), parsed("[一, 二]")),
              "a: 1\nlore:\n- 一\n- 二\n");
    EXPECT_EQ(edited("e:\n  x: 1\n", path({"e", "x"}), parsed("{k: v, l: [1]}")),
              "e:\n  x:\n    k: v\n    l:\n    - 1\n");
    EXPECT_EQ(edited("lore:\r\n  - 一\r\n  - 二\r\nb: 1\r\n", path({"lore"}), parsed("[{a: 1}]")),
              "lore:\r\n  - a: 1\r\nb: 1\r\n");
}

TEST(InPlace, KeysAreAddedInTheWritersOrderAndRemovedWithTheirComments) {
    const std::string text = "# 文件头\n\n# 名称\nname: x\n# 类别\ntype: 剑\nz: 1\n";
    {
        auto edit = InPlaceEdit::open(text);
        ASSERT_TRUE(edit.ok());
        ASSERT_TRUE(edit->insert({}, "lore", parsed("[一]")).ok());
        ASSERT_TRUE(edit->insert({}, "zz", Value::integer(2)).ok());
        ASSERT_TRUE(edit->insert({}, "a", Value::string("true")).ok());
        EXPECT_EQ(edit->finish().value(),
                  "# 文件头\n\na: 'true'\nlore:\n- 一\n# 名称\nname: x\n# 类别\ntype: 剑\nz: "
                  "1\nzz: 2\n");
    }
    {
        auto edit = InPlaceEdit::open(text);
        ASSERT_TRUE(edit.ok());
        ASSERT_TRUE(edit->remove({}, "type").ok());
        ASSERT_TRUE(edit->remove({}, "name").ok());
        EXPECT_EQ(edit->finish().value(), "# 文件头\n\nz: 1\n");
    }
    // A nested mapping, and a last line without a line break.
    auto nested = InPlaceEdit::open("entry:\n  basic: a\n  random: b\n    # 随机的说明\nname: x");
    ASSERT_TRUE(nested.ok());
    ASSERT_TRUE(nested->insert(path({"entry"}), "extra", Value::string("e")).ok());
    ASSERT_TRUE(nested->remove(path({"entry"}), "random").ok());
    ASSERT_TRUE(nested->insert({}, "zz", Value::string("end")).ok());
    EXPECT_EQ(nested->finish().value(), "entry:\n  basic: a\n  extra: e\nname: x\nzz: end");
    // The last key of a mapping cannot go alone.
    auto last = InPlaceEdit::open("a: 1\n");
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last->remove({}, "a").error().kind, InPlaceProblem::Kind::EmptiesMapping);
}

// Generated documents in many styles, each with one value changed: the text
// outside that value's node is kept byte for byte, and the result reads as
// the document with only that value changed (which finish() checks).
TEST(InPlace, AnyValueOfAGeneratedDocumentChangesAloneInIt) {
    std::mt19937 random(20270102);
    const char* const scalars[] = {"sword",  "'quoted'", "\"double\"", "10",   "true", "~",
                                   "红宝石", "a b",      "'it''s'",    "-1.5", "",     "{x}"};
    const char* const replacements[] = {"blade", "true", "10", "a: b", "", "#", "x, y", "红"};
    const auto pick = [&](auto& options) { return options[random() % std::size(options)]; };
    int changed = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::string lineBreak = random() % 3 == 0 ? "\r\n" : "\n";
        const int keys = 1 + static_cast<int>(random() % 5);
        std::vector<std::string> names;
        for (int k = 0; k < keys; ++k) {
            const std::string key = "k" + std::to_string(k);
            names.push_back(key);
            if (random() % 4 == 0)
                text += "# 注释 " + key + lineBreak;
            switch (random() % 4) {
            case 0:
                text += key + ": [" + pick(scalars) + ", " + pick(scalars) + "]";
                break;
            case 1:
                text +=
                    key + ":" + lineBreak + "- " + pick(scalars) + lineBreak + "- " + pick(scalars);
                break;
            case 2:
                text += key + ":" + lineBreak + "  in: " + pick(scalars);
                break;
            default:
                text += key + ": " + pick(scalars);
                break;
            }
            text += (random() % 3 == 0 ? "  # 行尾" : "") + lineBreak;
        }
        auto edit = InPlaceEdit::open(text);
        if (!edit)
            continue; // a pick that is no YAML ("{x}" in a flow list)
        const Value& root = edit->document().root();
        const std::string key = names[random() % names.size()];
        ValuePath at = path({key.c_str()});
        const Value* value = root.find(key);
        ASSERT_NE(value, nullptr);
        if (value->kind() == ValueKind::Sequence)
            at.push_back(PathStep::at(random() % value->items().size()));
        else if (value->kind() == ValueKind::Mapping)
            at.push_back(PathStep::keyed("in"));
        if (!edit->set(at, Value::string(pick(replacements))))
            continue;
        const auto result = edit->finish();
        ASSERT_TRUE(result.ok()) << text;
        ++changed;
        // Only bytes of one line changed.
        const std::string& out = result.value();
        std::size_t prefix = 0;
        while (prefix < text.size() && prefix < out.size() && text[prefix] == out[prefix])
            ++prefix;
        std::size_t suffix = 0;
        while (suffix < text.size() - prefix && suffix < out.size() - prefix &&
               text[text.size() - 1 - suffix] == out[out.size() - 1 - suffix])
            ++suffix;
        const std::string_view gone =
            std::string_view(text).substr(prefix, text.size() - suffix - prefix);
        EXPECT_EQ(gone.find('\n'), std::string_view::npos) << text << "→\n" << out;
        // Read back, every other value is as it was, and the changed one is new.
        const Value reread = parsed(out);
        for (const std::string& other : names) {
            if (other != key) {
                EXPECT_EQ(*reread.find(other), *root.find(other)) << out;
                continue;
            }
            const Value& now = *reread.find(key);
            const Value& was = *root.find(key);
            if (!was.isScalar()) {
                EXPECT_EQ(now.kind(), was.kind()) << out;
            }
            for (std::size_t i = 0; i < was.items().size(); ++i) {
                if (i != at.back().item) {
                    EXPECT_EQ(now.items()[i], was.items()[i]) << out;
                }
            }
        }
        const Value* changedValue = &reread;
        for (const PathStep& step : at)
            changedValue =
                step.isItem ? &changedValue->items()[step.item] : changedValue->find(step.key);
        ASSERT_NE(changedValue, nullptr) << out;
        EXPECT_TRUE(changedValue->isString()) << out;
    }
    EXPECT_GT(changed, 200);
}

} // namespace
} // namespace kestrune::yaml
