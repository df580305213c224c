// Comments from reading to writing: where each one goes, and that formatting
// keeps every one of them exactly once, whatever the document.
#include "yaml_comments.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kestrune::yaml {
namespace {

std::string formatted(std::string_view text, LineEnding lineEnding = LineEnding::Lf) {
    const auto document = readDocument(text);
    if (!document)
        return "<not read: " + document.error().detail + ">";
    auto written = writeDocument(document.value(), lineEnding);
    if (!written)
        return "<refused at " + written.error().path + ">";
    return std::move(written).value();
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

struct Placement {
    const char* name;
    const char* input;
    const char* written;
};

void PrintTo(const Placement& c, std::ostream* out) {
    *out << c.name;
}

class Placements : public ::testing::TestWithParam<Placement> {};

#define A10 "aaaaaaaaaa"
#define A80 A10 A10 A10 A10 A10 A10 A10 A10

TEST_P(Placements, PutEachCommentBesideItsNode) {
    const std::string once = formatted(GetParam().input);
    EXPECT_EQ(once, GetParam().written);
    EXPECT_EQ(formatted(once), once) << "a second run changes it";
}

INSTANTIATE_TEST_SUITE_P(
    Comments, Placements,
    ::testing::Values(
        Placement{"BeforeAKeyMovesWithIt", "# about b\nb: 1\n# about a\na: 2\n",
                  "# about a\na: 2\n# about b\nb: 1\n"},
        Placement{"AfterAValueStaysOnItsLine", "b: 1   # one\na: x # ex  \n",
                  "a: x # ex\nb: 1 # one\n"},
        Placement{"AfterAKeyWhoseValueIsABlock", "m: # the m\n  k: v\nl:   # the l\n- 1\n",
                  "l: # the l\n- 1\nm: # the m\n  k: v\n"},
        Placement{"BetweenSequenceItems",
                  "l:\n- 1 # one\n# before two\n- 2\n  # before three\n- 3\n",
                  "l:\n- 1 # one\n# before two\n- 2\n# before three\n- 3\n"},
        Placement{"AtTheEndOfTheDocument", "b: 1\na: 2\n# the end\n# really\n",
                  "a: 2\nb: 1\n# the end\n# really\n"},
        Placement{"AtTheEndOfANestedMappingStayInIt",
                  "z:\n  y: 1\n  # end of z\n# before a\na:\n  b: 2\n",
                  "# before a\na:\n  b: 2\nz:\n  y: 1\n  # end of z\n"},
        Placement{"InANestedMapping", "o:\n  # before q\n  q: 1\n  p: 2 # the p\n",
                  "o:\n  p: 2 # the p\n  # before q\n  q: 1\n"},
        Placement{"InAFlowMappingMadeBlock", "k: {b: 1, # the b\n  # before a\n  a: 2}\n",
                  "k:\n  # before a\n  a: 2\n  b: 1 # the b\n"},
        Placement{"InAFlowSequenceMadeBlock", "k: [1, # one\n  2,\n  # after two\n  ]\n",
                  "k:\n- 1 # one\n- 2\n  # after two\n"},
        Placement{"AboveAnItemWhoseFirstKeySortsUp", "- b: 1\n  # about a\n  a: 2\n",
                  "# about a\n- a: 2\n  b: 1\n"},
        Placement{"AfterADashGoWithTheItem", "- 0\n- # the item\n  k: v\n",
                  "- 0\n# the item\n- k: v\n"},
        Placement{"AHeadingSetOffByABlankLineStaysAtTheTop", "# heading\n\n# about z\nz: 1\na: 2\n",
                  "# heading\n\na: 2\n# about z\nz: 1\n"},
        Placement{"AroundDocumentMarkers", "%YAML 1.1 # version\n--- # start\nk: v\n... # end\n",
                  "# version\n# start\nk: v\n# end\n"},
        Placement{"AfterARootScalar", "just text # said\n", "just text # said\n...\n"},
        Placement{"HoldingChinese",
                  "名称: 火焰 # 攻击加成 for the fire set\n# 说明：中文\n词条: []\n",
                  "名称: 火焰 # 攻击加成 for the fire set\n# 说明：中文\n词条: []\n"},
        Placement{"OnABlockScalarsFirstLine", "k: |  # literal\n  a # b\n",
                  "k: 'a # b\n\n  ' # literal\n"},
        Placement{"NoneInQuotedOrPlainScalars",
                  "a: 'x # y'\nb: \"# z\"\nc: d#e\nd: [\"#\", '#']\ne: |\n  # text\n",
                  "a: 'x # y'\nb: '# z'\nc: d#e\nd:\n- '#'\n- '#'\ne: '# text\n\n  '\n"},
        Placement{"WithoutASpaceBeforeIt", "#tight\nk: v #tight too\n",
                  "#tight\nk: v #tight too\n"},
        Placement{"OnlyComments", "# one\n\n# two\n", "# one\n# two\n"},
        Placement{"BelowAValueFoldedBeforeADash", "m:\n  k: " A80 " -\n  # end of m\n",
                  "m:\n  k: " A80 "\n    -\n  # end of m\n"},
        Placement{"AfterAScalarOfDots", "l: [1, . # dot\n  ]\nm:\n- .. # dots\n",
                  "l:\n- 1\n- . # dot\nm:\n- .. # dots\n"},
        Placement{"OnAnAliasItem", "a: &x 1 # anchor\nb:\n- *x # alias\n",
                  "a: 1 # anchor\nb:\n- 1 # alias\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Below the last line of content, whatever they were indented under: sorting
// must not take them into the middle of the file.
INSTANTIATE_TEST_SUITE_P(
    AtTheEndOfTheFile, Placements,
    ::testing::Values(
        Placement{"StayThereWhenTheirMappingSortsUp",
                  "z: 0\ny:\n  b: 1\n  a: 2\n  # commented c\n    # deeper\n# the end\n",
                  "y:\n  a: 2\n  b: 1\nz: 0\n  # commented c\n    # deeper\n# the end\n"},
        Placement{"StayThereBeforeADocumentEndMarker", "z: 0\ny:\n  a: 1\n  # closing\n...\n",
                  "y:\n  a: 1\nz: 0\n  # closing\n"},
        Placement{"StayThereBelowAnItemsMapping", "z: 0\nl:\n- b: 1\n  a: 2\n  # more items\n",
                  "l:\n- a: 2\n  b: 1\nz: 0\n  # more items\n"},
        Placement{"KeepTheirIndentation", "a:\n  b:\n    c: 1\n    # in b\n  # in a\n# outside\n",
                  "a:\n  b:\n    c: 1\n    # in b\n  # in a\n# outside\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// On lines of their own indented past a block mapping's key: they go with
// that key, whatever follows them.
INSTANTIATE_TEST_SUITE_P(
    BelowAKey, Placements,
    ::testing::Values(
        Placement{"WhoseValueIsAnEmptyList",
                  "i:\n  t: []\n    # tags here\n    # one a line\n  a: 1\nd: []\n",
                  "d: []\ni:\n  a: 1\n  t: []\n    # tags here\n    # one a line\n"},
        Placement{"WhoseValueIsEmpty",
                  "m:\n  smart:\n    # user_id: x\n\n  linked:\n    # id: y\nb: 1\n",
                  "b: 1\nm:\n  linked: null\n    # id: y\n  smart: null\n    # user_id: x\n"},
        Placement{"ContinuingTheCommentAfterItsValue", "b: 2 # two,\n     # continued\na: 1\n",
                  "a: 1\nb: 2 # two,\n  # continued\n"},
        Placement{"OnlyPastItsColumn", "b: 1\n  # under b\n# above a\na: 2\n",
                  "# above a\na: 2\nb: 1\n  # under b\n"},
        Placement{"InAnItemsMapping", "- b: 1\n    # under b\n  a: 2\n",
                  "- a: 2\n  b: 1\n    # under b\n"},
        Placement{"WhoseValueIsABlock", "b:\n    y: 1\n  # past b\na: 0\n",
                  "a: 0\nb:\n  y: 1\n  # past b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a flow collection's closing bracket, about the whole collection: on
// its key's line once it is written in block style.
INSTANTIATE_TEST_SUITE_P(
    AfterAFlowCollection, Placements,
    ::testing::Values(
        Placement{"GoOnItsKeysLine", "b: [x, y]  # note\na: 1\n", "a: 1\nb: # note\n- x\n- y\n"},
        Placement{"OfAMapping", "k: {b: 1, a: 2} # note\n", "k: # note\n  a: 2\n  b: 1\n"},
        Placement{"OverSeveralLines", "s: [1, 2,  # first row\n   3]  # last row\n",
                  "s: # last row\n- 1\n- 2 # first row\n- 3\n"},
        Placement{"ThatIsEmptyStayAfterIt", "b: [] # none\na: 1\n", "a: 1\nb: [] # none\n"},
        Placement{"AsAnItemGoAboveIt", "- [b, a] # pair\n- c\n", "# pair\n- - b\n  - a\n- c\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Above a root that holds no key or item, none takes them: they stay above.
INSTANTIATE_TEST_SUITE_P(AboveAnEmptyRoot, Placements,
                         ::testing::Values(Placement{"Sequence", "# about\n# this file\n[]\n",
                                                     "# about\n# this file\n\n[]\n"},
                                           Placement{"MappingWithOneAtTheEnd",
                                                     "# none yet\n{}\n# end\n",
                                                     "# none yet\n\n{}\n# end\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Comments, CrLfFilesKeepThemWithoutTheCarriageReturns) {
    const std::string input = "# head\r\nb: 1 # one\r\na:\r\n- x # ex\r\n# end\r\n";
    EXPECT_EQ(formatted(input, LineEnding::CrLf),
              "a:\r\n- x # ex\r\n# head\r\nb: 1 # one\r\n# end\r\n");
    EXPECT_EQ(formatted(input, LineEnding::Lf), "a:\n- x # ex\n# head\nb: 1 # one\n# end\n");
}

// A "#" that only scalars hold is no comment: such a file is written as it
// was before comments were kept.
TEST(Comments, AreNoneWhereOnlyScalarsHoldHashes) {
    for (const char* text :
         {"a: 'x # y'\n", "a: \"#\"\n", "a: b#c\n", "a: |\n  # x\n", "a: >\n  x\n  # y\n",
          "url: http://x/#frag\n", "k: [a#b, '# c']\n", "a: 'x\n  # y'\n", ""}) {
        SCOPED_TRACE(text);
        const auto document = readDocument(text);
        ASSERT_TRUE(document.ok());
        EXPECT_EQ(document->comments(), nullptr);
    }
}

// --- Any document -----------------------------------------------------------

// Writes random documents in block and flow style, with comments wherever a
// line allows one, each with a text of its own ("# <n> ...").
class CommentedDocument {
public:
    explicit CommentedDocument(unsigned seed) : random_(seed) {
        newline_ = pick(4) == 0 ? "\r\n" : "\n";
        if (pick(3) == 0)
            text_ += comment() + newline_ + newline_;
        if (pick(4) == 0)
            sequence(0, 0);
        else
            mapping(0, 0);
        while (pick(3) == 0)
            text_ += std::string(pick(3), ' ') + comment() + newline_;
    }

    const std::string& text() const { return text_; }
    const std::vector<std::string>& comments() const { return comments_; }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::string comment() {
        static const char* const kWords[] = {
            "攻击加成 for the fire set", "x # y", "", "'q'", "- item", "key: value"};
        std::string text = "# <" + std::to_string(comments_.size()) + "> " + kWords[pick(6)];
        while (text.back() == ' ')
            text.pop_back();
        comments_.push_back(text);
        return text;
    }

    std::string scalar() {
        static const char* const kScalars[] = {"word", "a#b",  "'x # y'", "\"#z\"",    "12",
                                               "中文", "true", "'it''s'", "two words", "~"};
        return kScalars[pick(10)];
    }

    void ownLines(int indent) {
        while (pick(4) == 0)
            text_ += std::string(indent, ' ') + comment() + newline_;
    }

    // A value after "key:" or "- ", ending its last line.
    void value(int indent, int depth, bool underKey) {
        const int shape = depth < 3 ? pick(5) : 0;
        if (shape <= 1) {
            text_ += " " + scalar();
            trailing();
        } else if (shape == 2) {
            text_ += " ";
            flow(indent + 2, depth);
            trailing();
        } else {
            trailing();
            if (shape == 3)
                mapping(indent + 2, depth + 1);
            else
                sequence(underKey && pick(2) ? indent : indent + 2, depth + 1);
            return;
        }
        text_ += newline_;
    }

    void trailing() {
        if (pick(3) == 0)
            text_ += std::string(1 + pick(2), ' ') + comment();
    }

    void mapping(int indent, int depth) {
        if (!text_.empty() && !text_.ends_with(newline_))
            text_ += newline_;
        const int keys = 1 + pick(4);
        for (int i = 0; i < keys; ++i) {
            ownLines(indent);
            text_ += std::string(indent, ' ') + "k" + std::to_string(pick(100)) + "_" +
                     std::to_string(i) + ":";
            value(indent, depth, true);
        }
        if (pick(4) == 0)
            ownLines(indent);
    }

    void sequence(int indent, int depth) {
        if (!text_.empty() && !text_.ends_with(newline_))
            text_ += newline_;
        const int items = 1 + pick(3);
        for (int i = 0; i < items; ++i) {
            ownLines(indent);
            text_ += std::string(indent, ' ') + "-";
            value(indent, depth, false);
        }
    }

    // On one line, or broken after its commas with a comment there.
    void flow(int indent, int depth) {
        const bool isMapping = pick(2) == 0;
        text_ += isMapping ? "{" : "[";
        const int entries = pick(4);
        for (int i = 0; i < entries; ++i) {
            if (i > 0) {
                text_ += ",";
                if (pick(3) == 0) {
                    text_ += " " + comment() + newline_ + std::string(indent, ' ');
                    if (pick(2) == 0)
                        text_ += comment() + newline_ + std::string(indent, ' ');
                } else {
                    text_ += " ";
                }
            }
            if (isMapping)
                text_ += "f" + std::to_string(i) + ": ";
            if (depth < 3 && pick(4) == 0)
                flow(indent + 2, depth + 1);
            else
                text_ += scalar();
        }
        text_ += isMapping ? "}" : "]";
    }

    std::mt19937 random_;
    std::string newline_;
    std::string text_;
    std::vector<std::string> comments_;
};

TEST(Comments, FormattingKeepsEachOnceAndASecondRunChangesNothing) {
    for (unsigned seed = 0; seed < 3000; ++seed) {
        const CommentedDocument document(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + document.text());
        const auto read = readDocument(document.text());
        ASSERT_TRUE(read.ok()) << read.error().detail << " at " << read.error().line;
        const std::string once = formatted(document.text());
        for (const std::string& comment : document.comments())
            ASSERT_EQ(occurrences(once, comment), 1u) << comment << " in\n" << once;
        const auto again = readDocument(once);
        ASSERT_TRUE(again.ok()) << once;
        EXPECT_TRUE(sameContent(again->root(), read->root())) << once;
        ASSERT_EQ(formatted(once), once);
    }
}

} // namespace
} // namespace kestrune::yaml
