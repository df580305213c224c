#include "yaml_quick_pick.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::yaml {
namespace {

constexpr std::array<std::string_view, 6> kPaths = {"template",     "need-class",  "entry.basic",
                                                    "entry.random", "gem.driller", "name"};

// What following the path's keys through mappings finds in the document.
const Value* follow(const Value& root, std::string_view path) {
    const Value* value = &root;
    for (;;) {
        if (value->kind() != ValueKind::Mapping)
            return nullptr;
        const std::size_t dot = path.find('.');
        value = value->find(path.substr(0, dot));
        if (value == nullptr || dot == std::string_view::npos)
            return value;
        path.remove_prefix(dot + 1);
    }
}

// Checks that the quick read, where it reads the text at all, gives what the
// whole document holds, and refuses what the reader refuses. Says whether
// the quick read took the text.
bool sameAsReader(std::string_view text, std::span<const std::string_view> paths = kPaths) {
    const auto picked = quickPick(text, paths);
    const auto document = readDocument(text);
    if (!picked)
        return false;
    EXPECT_TRUE(document) << "the reader refuses what the quick read took:\n" << text;
    if (!document)
        return true;
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const Value* expected = follow(document->root(), paths[p]);
        const auto& got = (*picked)[p];
        EXPECT_EQ(got.has_value(), expected != nullptr) << paths[p] << " in\n" << text;
        if (got && expected != nullptr) {
            EXPECT_TRUE(*got == *expected)
                << paths[p] << ": " << got->text() << " against " << expected->text() << " in\n"
                << text;
        }
    }
    return true;
}

const std::string kEquipment = "custom: []\n"
                               "custom-model-data: 0\n"
                               "damage: 0\n"
                               "entry:\n"
                               "  basic: basic_57201\n"
                               "  random: random_17060\n"
                               "equip-type: 剑\n"
                               "gem:\n"
                               "  driller: 'true'\n"
                               "hide: 63\n"
                               "introduce:\n"
                               "- '§7描述第 1 行: a line of the description'\n"
                               "- ''\n"
                               "name: Amulet of Ash 1\n"
                               "need-class: class_63963\n"
                               "need-level: '{equip.level}'\n"
                               "template: Template-t1_948\n"
                               "template-not-appraisal: 新建文件\n"
                               "unbreakable: 'false'\n";

std::string withLineEnd(std::string text, std::string_view end) {
    std::string out;
    for (const char c : text)
        c == '\n' ? out.append(end) : out.append(1, c);
    return out;
}

TEST(QuickPick, ReadsTheWritersFormAsTheReaderDoes) {
    const std::string forms[] = {
        kEquipment,
        withLineEnd(kEquipment, "\r\n"),
        "\xEF\xBB\xBF" + kEquipment,
        "# made by hand\n" + kEquipment + "\n   \n# end",
        "name: \"Sword\"  # quoted\ntemplate: 'it''s'\nentry:\n  # nested\n  basic:\n  random: ~\n",
        "gem:\n  driller: yes\nneed-class: 0x1F\ntemplate: 2001-12-14\nname: -.5\n",
        "entry: [] # not a mapping\ncustom: {}\nname: a#b c\nneed-class: 'x' # c\n",
        "entry:\n    basic: deep\n    random:   spaced out   \ngem: 剑\n",
    };
    for (const std::string& text : forms)
        EXPECT_TRUE(sameAsReader(text)) << text;
}

TEST(QuickPick, LeavesToTheReaderWhatItCannotReadTheSame) {
    // Each is either left to the reader or read as the reader reads it; the
    // refused ones must be left to it.
    const std::string_view texts[] = {
        "name: a\n  b\n",             // a plain scalar over two lines
        "name: a\n  # c\n  b\n",      // a comment, then more indent
        "name: 'a\n  b'\n",           // a quoted scalar over two lines
        "name: \"a\\tb\"\n",          // an escape
        "name: &x a\ntemplate: *x\n", // an anchor and an alias
        "name: !!str 1\n",            // a tag
        "name: a\nname: b\n",         // a key given twice
        "entry:\n  basic: a\n  basic: b\n",
        "entry:\n  basic: a\nentry: b\n",   // the last value holds
        "name:\ta\n",                       // a tab
        "name: a\rtemplate: b\n",           // a lone CR breaks the line
        "name: a\xC2\x85template: b\n",     // so does NEL
        "name: a\xE2\x80\xA8template: b\n", // and LINE SEPARATOR
        "name: [a]\n",                      // a flow sequence
        "name: |\n  a\n",                   // a block scalar
        "name: >\n  a\n",
        "name: a: b\n", // not YAML
        "name: a:\n",
        "name: 2001-13-45\n", // a timestamp that cannot be built
        "- a\n",              // a sequence at the root
        "  name: a\n",        // an indented root
        "a\n",                // a scalar root
        "",                   // no document
        "# only a comment\n",
        "name: a\n---\nname: b\n", // two documents
        "name: a\n...\n",
        "name: a\n\xEF\xBB\xBFtemplate: b\n", // a byte-order mark inside
        "name: a\x01\n",                      // a control character
        "name: \xFF\n",                       // not UTF-8
        "name: \xED\xA0\x80\n",               // a surrogate
        "1: a\nname: b\n",                    // a key that is not a string
        "true: a\n",
        "<<: {a: b}\n",                     // a merge
        "entry:\n  basic: a\n random: b\n", // an indent that matches no level
        "entry:\n  - a\n  b: c\n",
        "entry:\n- a\n  b: c\n",
        "name:\n- a\n- b\n",            // a sequence where a name is asked for
        "entry:\n  basic:\n    x: y\n", // a mapping there
        "name: []\n",
        "name: -\n",
        "name: - a\n",
        "name: 'a'b\n",
        "name: 'a'#b\n",
        "name: \"a\n",
        "name: %a\n",
        "name: @a\n",
        "name: `a`\n",
        "name: ?a\n",
        "name: =\n",
        "name: <<\n",
        "entry:\n  basic: a\n  random: b\n  c\n",
        "gem:\n- - a\n",
        "gem:\n- a: b\n",
        "gem:\n-\n",
        "gem:\n- #c\n",
    };
    for (const std::string_view text : texts) {
        const bool picked = sameAsReader(text);
        if (!readDocument(text)) {
            EXPECT_FALSE(picked) << text;
        }
    }
}

TEST(QuickPick, KeepsToTheLimits) {
    const std::string_view paths[] = {"a.b.c"};
    const std::string text = "a:\n  b:\n    c: d\n";
    EXPECT_TRUE(quickPick(text, paths));
    for (const std::size_t depth : {1, 2, 3})
        EXPECT_EQ(quickPick(text, paths, {.maxDepth = depth}).has_value(),
                  static_cast<bool>(readDocument(text, {.maxDepth = depth})))
            << depth;
    EXPECT_FALSE(quickPick(text, paths, {.maxBytes = text.size() - 1}));
    EXPECT_FALSE(quickPick(text, paths, {.maxNodes = 3}));
}

// splitmix64, for mutations that are the same on every run.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::size_t below(std::size_t bound) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return static_cast<std::size_t>((z ^ (z >> 31)) % bound);
    }

private:
    std::uint64_t state_;
};

TEST(QuickPick, MutatedFilesReadAsTheReaderReadsThem) {
    constexpr std::array<std::string_view, 34> kPieces = {
        " ", "  ",   "\n", "\r\n", "\r", ":",  ": ", "-",    "- ", "'",   "''", "\"",
        "#", " #",   "[",  "]",    "{}", "&a", "*a", "!",    "|",  ">",   "\t", "\\",
        "~", "true", "1",  "0x",   "é",  "剑", ".",  "\xC2", "%",  "a: b"};
    const std::string bases[] = {kEquipment,
                                 "entry: basic0\ngem-type: attack\nintroduce:\n- x\nname: g\n"
                                 "template: template0\n"};
    Random random(2026);
    std::size_t picked = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = bases[random.below(std::size(bases))];
        for (std::size_t edits = 1 + random.below(3); edits > 0; --edits) {
            const std::size_t at = random.below(text.size() + 1);
            const std::size_t cut = random.below(3) == 0 ? random.below(4) : 0;
            text.replace(at, cut, kPieces[random.below(kPieces.size())]);
        }
        const bool took = sameAsReader(text);
        if (!readDocument(text)) {
            ASSERT_FALSE(took) << text;
        }
        picked += took;
        if (::testing::Test::HasFailure())
            return;
    }
    // Enough mutants stay in the form for the comparison to mean something.
    EXPECT_GT(picked, 2000u);
}

} // namespace
} // namespace kestrune::yaml
