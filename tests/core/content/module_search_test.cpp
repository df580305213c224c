// The search of a module for a text: how a text matches, one file's hits
// with their paths and places, the whole module in catalogue order with its
// filters, and the prefilter against parsing every file.
#include "colour_codes.h"
#include "file_search.h"
#include "module_search.h"
#include "temp_folder.h"
#include "text_match.h"
#include "yaml_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// --- Matching a text ---------------------------------------------------------

struct MatchCase {
    const char* text;
    const char* in;
    bool ignoreCodes;
    std::size_t at; // npos: not found
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << "“" << c.text << "” in “" << c.in << "”";
}

class Matching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Matching, FindsTheTextWhereItStands) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(TextMatch(c.text, c.ignoreCodes).find(c.in), c.at)
        << "“" << c.text << "” in “" << c.in << "”" << (c.ignoreCodes ? " ignoring codes" : "");
}

constexpr std::size_t npos = std::string_view::npos;

INSTANTIATE_TEST_SUITE_P(
    Texts, Matching,
    ::testing::Values(
        MatchCase{"火焰", "一团火焰", false, 6}, MatchCase{"火焰", "火", false, npos},
        // A to Z in either case, and nothing else.
        MatchCase{"NEED-Level", "need-level", false, 0}, MatchCase{"sword", "SWORD", false, 0},
        MatchCase{"Ä", "ä", false, npos}, MatchCase{"ä", "Ä", false, npos},
        MatchCase{"Ä", "xÄ", false, 1}, MatchCase{"é", "É", false, npos},
        // Codes left out of the text looked in, and of the text itself.
        MatchCase{"红宝石", "§c红宝石", true, 3}, MatchCase{"红宝石", "红§l宝石", true, 0},
        MatchCase{"宝石", "红§L宝石", true, 6}, MatchCase{"红宝石", "红§l宝石", false, npos},
        MatchCase{"§c红", "§c红宝石", false, 0}, MatchCase{"§c红", "红", true, 0},
        // A "§" that no code follows stays, and may come before a code.
        MatchCase{"§x", "a§xb", true, 1}, MatchCase{"a§b", "a§§cb", true, 0},
        MatchCase{"ab", "a§zb", true, npos}, MatchCase{"", "anything", false, npos},
        MatchCase{"§c", "§c", true, npos}));

// The codes the search leaves out are those the game shows as styles.
TEST(Matching, LeavesOutTheCodesTheGameStyles) {
    for (int c = 0x20; c < 0x7F; ++c) {
        const std::string text = std::string("a§") + static_cast<char>(c) + "b";
        std::string shown;
        for (const StyledLine& line : styledLines(text))
            for (const StyledRun& run : line)
                shown += run.text;
        EXPECT_EQ(withoutColourCodes(text), shown) << text;
    }
}

TEST(ShownValue, IsOneLineCutAroundTheMatch) {
    EXPECT_EQ(shownValue("第一行\n第二行\r\n第三", 0), "第一行↵第二行↵第三");
    EXPECT_EQ(shownValue("a\tb", 0), "a b");
    const std::string longText = std::string(100, 'x') + "火焰" + std::string(100, 'y');
    const std::string shown = shownValue(longText, 100);
    EXPECT_EQ(shown, "…" + std::string(kShownBeforeMatch, 'x') + "火焰" +
                         std::string(kShownCharacters - kShownBeforeMatch - 2, 'y') + "…");
    EXPECT_EQ(shownValue(longText, 0), std::string(80, 'x') + "…");
    // Near the end, the last characters.
    EXPECT_EQ(shownValue(longText, longText.size() - 1), "…" + std::string(80, 'y'));
}

// --- One file's hits ---------------------------------------------------------

struct Hit {
    std::string path;
    std::size_t line, column;
    std::string value;
    bool inKey;
    bool operator==(const Hit&) const = default;
};

void PrintTo(const Hit& hit, std::ostream* out) {
    *out << hit.path << " " << hit.line << ":" << hit.column << " “" << hit.value << "”"
         << (hit.inKey ? " (key)" : "");
}

std::vector<Hit> hitsIn(std::string_view yaml, std::string_view text, bool ignoreCodes = false,
                        std::optional<std::string> key = std::nullopt) {
    std::string scratch;
    const FileSearch search = searchFileText(yaml, TextMatch(text, ignoreCodes), key, scratch);
    EXPECT_TRUE(search.readsAsYaml);
    std::vector<Hit> hits;
    for (const SearchHit& hit : search.hits)
        hits.push_back({hit.keyPath, hit.line, hit.column, hit.value, hit.inKey});
    return hits;
}

TEST(FileSearch, FindsValuesAndKeysWithTheirPathsAndPlaces) {
    const std::string gem = "name: §c火焰宝石\n"
                            "entry:\n"
                            "  basic: 火焰之力\n"
                            "  火焰: 1\n"
                            "introduce:\n"
                            "- 第一行\n"
                            "- '燃起火焰'\n"
                            "entries:\n"
                            "- type: fire\n"
                            "  note: \"火\\u7130\"\n";
    EXPECT_THAT(hitsIn(gem, "火焰"), ElementsAre(Hit{"name", 1, 7, "§c火焰宝石", false},
                                                 Hit{"entry.basic", 3, 10, "火焰之力", false},
                                                 Hit{"entry.火焰", 4, 3, "火焰", true},
                                                 Hit{"introduce[2]", 7, 3, "燃起火焰", false},
                                                 Hit{"entries[1].note", 10, 9, "火焰", false}));
    // The top-level key of each hit.
    std::string scratch;
    const FileSearch search = searchFileText(gem, TextMatch("火焰", false), {}, scratch);
    std::vector<std::string> tops;
    for (const SearchHit& hit : search.hits)
        tops.push_back(hit.topKey);
    EXPECT_THAT(tops, ElementsAre("name", "entry", "entry", "introduce", "entries"));
}

TEST(FileSearch, FindsNumbersAndFlagsByTheirText) {
    const std::string equipment = "need-level: 40\nhide: 0x28\nlevel: '40'\nbroken: yes\n"
                                  "40: forty\nweight: 4.0e1\n";
    EXPECT_THAT(hitsIn(equipment, "40"),
                ElementsAre(Hit{"need-level", 1, 13, "40", false}, Hit{"hide", 2, 7, "40", false},
                            Hit{"level", 3, 8, "40", false}, Hit{"40", 5, 1, "40", true}));
    EXPECT_THAT(hitsIn(equipment, "TRUE"), ElementsAre(Hit{"broken", 4, 9, "true", false}));
}

TEST(FileSearch, ReadsEveryStyleOfScalarAsTheEditorShowsIt) {
    const std::string text = "folded: >\n  红宝\n  石\nliteral: |\n  一行\n  红宝石\n"
                             "plain: 很长的\n  红宝 石\nquoted: \"红\\\n  宝石\"\n";
    EXPECT_THAT(hitsIn(text, "红宝 石"), ElementsAre(Hit{"folded", 1, 9, "红宝 石↵", false},
                                                     Hit{"plain", 7, 8, "很长的 红宝 石", false}));
    EXPECT_THAT(hitsIn(text, "红宝石"), ElementsAre(Hit{"literal", 4, 10, "一行↵红宝石↵", false},
                                                    Hit{"quoted", 9, 9, "红宝石", false}));
}

TEST(FileSearch, PlacesWhatAliasesAndMergesShowWhereTheyStand) {
    const std::string text = "base: &b\n  lore: 火焰\nsword:\n  <<: *b\n  name: 剑\n"
                             "copy: *b\nname: 火焰\nname: 冰\n";
    EXPECT_THAT(hitsIn(text, "火焰"), ElementsAre(Hit{"base.lore", 2, 9, "火焰", false},
                                                  Hit{"sword.lore", 4, 7, "火焰", false},
                                                  Hit{"copy.lore", 6, 7, "火焰", false}));
    // A key given twice keeps its last value, at its own line.
    EXPECT_THAT(hitsIn(text, "冰"), ElementsAre(Hit{"name", 8, 7, "冰", false}));
}

TEST(FileSearch, TakesTheHitsAtOrBelowTheKey) {
    const std::string text = "entry:\n  basic: 火\n  random: 火\nentry2: 火\n"
                             "introduce:\n- 火\n- 火\n";
    const auto paths = [&](std::string key) {
        std::vector<std::string> found;
        for (const Hit& hit : hitsIn(text, "火", false, key))
            found.push_back(hit.path);
        return found;
    };
    EXPECT_THAT(paths("entry"), ElementsAre("entry.basic", "entry.random"));
    EXPECT_THAT(paths("entry.basic"), ElementsAre("entry.basic"));
    EXPECT_THAT(paths("introduce"), ElementsAre("introduce[1]", "introduce[2]"));
    EXPECT_THAT(paths("introduce[2]"), ElementsAre("introduce[2]"));
    EXPECT_THAT(paths("entr"), IsEmpty());
    EXPECT_THAT(paths("basic"), IsEmpty());
}

TEST(FileSearch, SaysWhenBytesThatCouldHoldTheTextAreNoYaml) {
    std::string scratch;
    const TextMatch text("火焰", false);
    EXPECT_FALSE(searchFileText("a: [火焰\n", text, {}, scratch).readsAsYaml);
    // Bytes that cannot hold it are not read at all.
    EXPECT_TRUE(searchFileText("a: [冰\n", text, {}, scratch).readsAsYaml);
}

// --- The whole module --------------------------------------------------------

class SearchModule : public ::testing::Test {
protected:
    void add(std::string_view relative, std::string_view text) const {
        folder_.write("Modules/" + std::string(relative), text);
    }
    ContentCatalogue catalogue() const { return buildCatalogueAt(folder_.path()); }

    // "list/name:line:column path" for each hit, in the order found.
    std::vector<std::string> found(const SearchOptions& options,
                                   SearchSummary* summary = nullptr) const {
        std::vector<std::string> lines;
        const std::thread::id caller = std::this_thread::get_id();
        const SearchSummary done =
            searchModule(catalogue(), options, [&](std::span<const SearchHit> hits) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                for (const SearchHit& hit : hits)
                    lines.push_back(std::to_string(static_cast<int>(hit.list)) + "/" + hit.name +
                                    ":" + std::to_string(hit.line) + ":" +
                                    std::to_string(hit.column) + " " + hit.keyPath);
            });
        if (summary != nullptr)
            *summary = done;
        return lines;
    }

    testing::TempFolder folder_;
};

TEST_F(SearchModule, GoesThroughEveryListInCatalogueOrder) {
    add("Equip/Gems/ruby.yml", "name: §c红宝石\n");
    add("Equip/Equips/b_sword.yml", "name: 剑\nlore:\n- 红宝石之剑\n");
    add("Equip/Equips/A_axe.yml", "name: 红宝石斧\n");
    add("Equip/Templates/t.yml", "gems:\n- 红宝石\n");
    add("Occupation/Occupation/mage.yml", "name: 法师\n");
    add("Equip/Entry/Basic/b.yml", "name: 红宝石\n");
    add("Equip/Entry/Random/r.yml", "红宝石: 1\n");
    for (const unsigned threads : {1u, 2u, 8u}) {
        SearchSummary summary;
        EXPECT_THAT(found({.text = "红宝石", .threads = threads}, &summary),
                    ElementsAre("0/A_axe:1:7 name", "0/b_sword:3:3 lore[1]", "1/t:2:3 gems[1]",
                                "3/b:1:7 name", "4/r:1:1 红宝石", "5/ruby:1:7 name"))
            << threads << " threads";
        EXPECT_EQ(summary.filesRead, 7u);
        EXPECT_EQ(summary.hits, 6u);
        EXPECT_EQ(summary.filesSkipped, 0u);
        EXPECT_FALSE(summary.cancelled);
    }
}

TEST_F(SearchModule, TakesOneListOrOneKey) {
    add("Equip/Equips/sword.yml", "name: 火\nneed-level: 40\nentry:\n  basic: 40\n");
    add("Equip/Gems/ruby.yml", "name: 火\nneed-level: 40\n");
    EXPECT_THAT(found({.text = "火", .list = ListId::Gems}), ElementsAre("5/ruby:1:7 name"));
    EXPECT_THAT(found({.text = "40", .key = "need-level"}),
                ElementsAre("0/sword:2:13 need-level", "5/ruby:2:13 need-level"));
    EXPECT_THAT(found({.text = "40", .key = "entry.basic", .list = ListId::Equipment}),
                ElementsAre("0/sword:4:10 entry.basic"));
}

TEST_F(SearchModule, SkipsAndCountsFilesThatDoNotRead) {
    add("Equip/Equips/broken.yml", "name: [火\n");
    add("Equip/Equips/other.yml", "name: [冰\n"); // broken too, but cannot hold the text
    add("Equip/Equips/sword.yml", "name: 火\n");
    SearchSummary summary;
    EXPECT_THAT(found({.text = "火"}, &summary), ElementsAre("0/sword:1:7 name"));
    EXPECT_EQ(summary.filesRead, 3u);
    EXPECT_EQ(summary.filesSkipped, 1u);
}

TEST_F(SearchModule, StopsWhenCancelled) {
    for (int i = 0; i < 200; ++i)
        add("Equip/Equips/e" + std::to_string(1000 + i) + ".yml", "name: 火\n");
    std::atomic<bool> cancelled{false};
    std::size_t calls = 0;
    const SearchSummary summary =
        searchModule(catalogue(), {.text = "火", .threads = 4, .cancelled = &cancelled},
                     [&](std::span<const SearchHit>) {
                         ++calls;
                         cancelled.store(true);
                     });
    EXPECT_EQ(calls, 1u);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.hits, 1u);

    std::size_t before = 0;
    const SearchSummary never = searchModule(catalogue(), {.text = "火", .cancelled = &cancelled},
                                             [&](std::span<const SearchHit>) { ++before; });
    EXPECT_EQ(before, 0u);
    EXPECT_TRUE(never.cancelled);
}

TEST_F(SearchModule, FindsNothingForAnEmptyText) {
    add("Equip/Equips/sword.yml", "name: 火\n");
    SearchSummary summary;
    EXPECT_THAT(found({.text = ""}, &summary), IsEmpty());
    EXPECT_EQ(summary.filesRead, 0u);
}

// --- The prefilter against parsing every file --------------------------------

// Random small documents in every style a scalar can take (plain and quoted
// over several lines, escapes, block scalars, numbers and flags in other
// forms), with § codes, mixed case, nested and aliased collections.
class DocumentMaker {
public:
    explicit DocumentMaker(unsigned seed) : random_(seed) {}

    std::string document() {
        anchors_.clear();
        // Each document takes some of the styles, so that many hold no
        // escape, no fold or no number in another form.
        styles_ = {0};
        folds_ = below(2) == 0;
        for (int style = 1; style <= 4; ++style)
            if (below(2) == 0)
                styles_.push_back(style);
        std::string text = below(20) == 0 ? "\xEF\xBB\xBF" : "";
        mapping(text, 0, 0);
        if (below(8) == 0) {
            std::string crlf;
            for (const char c : text)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            return crlf;
        }
        return text;
    }

private:
    std::size_t below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    template <std::size_t N> const char* pick(const char* const (&from)[N]) {
        return from[below(N)];
    }

    // Text that may stand plain.
    std::string plainText() {
        static const char* const kWords[] = {"火焰", "红", "宝石", "Fire", "fIRE", "Ä",    "ä",
                                             "§c",   "§l", "§7",   "§x",   "§§",   "a",    "B",
                                             "Zz",   "40", "7",    "é",    "§C",   "LORE", "lore"};
        std::string text = pick(kWords);
        for (std::size_t i = below(4); i > 0; --i)
            text.append(below(3) == 0 ? " " : "").append(pick(kWords));
        return text;
    }
    // Any text, quotes and backslashes included.
    std::string anyText() {
        static const char* const kMore[] = {"'", "\"", "\\", " ", ": ", " #", "  ", ",", "\t"};
        std::string text = plainText();
        for (std::size_t i = below(3); i > 0; --i)
            text.append(pick(kMore)).append(plainText());
        return text;
    }
    std::string indent(std::size_t n) { return std::string(n, ' '); }

    // A line break and the indentation of a continuation line.
    std::string fold(std::size_t at) { return (below(3) == 0 ? "\n\n" : "\n") + indent(at + 2); }

    void scalar(std::string& out, std::size_t at, bool inFlow) {
        int style = styles_[below(styles_.size())];
        if (inFlow && style == 4)
            style = 0;
        switch (style) {
        case 0: { // plain, perhaps over lines
            const std::string text = plainText();
            for (const char c : text)
                out +=
                    c == ' ' && !inFlow && folds_ && below(3) == 0 ? fold(at) : std::string(1, c);
            return;
        }
        case 1: { // single-quoted
            out += '\'';
            for (const char c : anyText()) {
                if (c == '\'')
                    out += "''";
                else if (c == ' ' && below(3) == 0)
                    out += fold(at);
                else
                    out += c;
            }
            out += '\'';
            return;
        }
        case 2: { // double-quoted, with escapes
            out += '"';
            const std::string text = anyText();
            for (std::size_t i = 0; i < text.size();) {
                const auto byte = static_cast<unsigned char>(text[i]);
                const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
                const std::string character = text.substr(i, length);
                i += length;
                if (below(6) == 0)
                    out += "\\\n" + indent(at + 2); // joins without a space
                if (character == "\"" || character == "\\")
                    out += "\\" + character;
                else if (character == "\t")
                    out += "\\t";
                else if (length == 1 && below(5) == 0)
                    out += "\\x" + hex(byte, 2);
                else if (length == 3 && below(2) == 0)
                    out +=
                        "\\u" + hex(((byte & 0x0F) << 12) |
                                        ((static_cast<unsigned char>(character[1]) & 0x3F) << 6) |
                                        (static_cast<unsigned char>(character[2]) & 0x3F),
                                    4);
                else if (character == " " && below(4) == 0)
                    out += fold(at);
                else
                    out += character;
                if (below(12) == 0)
                    out += "\\n";
            }
            out += '"';
            return;
        }
        case 3: { // a number, a flag or null in one of its forms
            static const char* const kTyped[] = {
                "0x28",       "0X28",         "0b101000",       "050",        "1_000",     "+40",
                "-0",         "0:40",         "1:30",           "yes",        "No",        "ON",
                "off",        "True",         "FALSE",          "~",          "null",      "4.0e1",
                "2001-12-14", "!!int '0x1F'", "!!bool \"yes\"", "!!str 0x1F", "!!str yes", "-0x28",
                "040",        "4_0"};
            out += pick(kTyped);
            return;
        }
        default: { // a block scalar
            out += pick({"|", "|-", ">", ">-", "|+"});
            const std::string text = plainText();
            out += "\n" + indent(at + 2);
            for (const char c : text)
                out += c == ' ' && below(2) == 0 ? "\n" + indent(at + 2 + below(2))
                                                 : std::string(1, c);
            return;
        }
        }
    }

    static std::string hex(std::uint32_t value, int digits) {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        for (int d = digits - 1; d >= 0; --d)
            text += kDigits[(value >> (4 * d)) & 0xF];
        return text;
    }

    void key(std::string& out) {
        switch (below(6)) {
        case 0:
            out += pick({"0x1F", "yes", "1_0", "~", "40", "On"});
            return;
        case 1:
            out += "'" + plainText() + "'";
            return;
        default:
            out +=
                pick({"name", "Name", "lore", "火焰", "entry", "§c键", "Fire key", "need-level"});
        }
    }

    void flow(std::string& out, std::size_t at) {
        if (below(2) == 0) {
            out += "[";
            for (std::size_t i = below(3); i > 0; --i) {
                scalar(out, at, true);
                out += ", ";
            }
            out += "]";
        } else {
            out += "{";
            key(out);
            out += ": ";
            scalar(out, at, true);
            out += "}";
        }
    }

    void value(std::string& out, std::size_t at, std::size_t depth) {
        const std::size_t choice = below(depth > 2 ? 4 : 8);
        const bool anchored = below(6) == 0;
        std::string anchor;
        if (anchored) {
            anchor = "a" + std::to_string(nextAnchor_++);
            out += " &" + anchor;
        }
        if (choice <= 1) {
            out += " ";
            scalar(out, at, false);
        } else if (choice == 2) {
            out += " ";
            flow(out, at);
        } else if (choice == 3 && !anchors_.empty() && !anchored) {
            out += " *" + anchors_[below(anchors_.size())].first;
        } else if (choice <= 5) {
            out += "\n";
            for (std::size_t i = 1 + below(3); i > 0; --i) {
                out += indent(at) + "-";
                if (below(3) == 0) {
                    out += " ";
                    const std::size_t start = out.size();
                    mapping(out, at + 2, depth + 1);
                    out.erase(start, at + 2); // the first key on the dash's line
                } else {
                    value(out, at + 2, depth + 1);
                    out += "\n";
                }
            }
            out.pop_back();
        } else {
            out += "\n";
            mapping(out, at + 2, depth + 1);
            out.pop_back();
            if (anchored)
                anchors_.emplace_back(anchor, true);
            return;
        }
        if (anchored)
            anchors_.emplace_back(anchor, false);
    }

    void mapping(std::string& out, std::size_t at, std::size_t depth) {
        for (std::size_t i = 1 + below(4); i > 0; --i) {
            out += indent(at);
            const auto merge = std::find_if(anchors_.begin(), anchors_.end(),
                                            [](const auto& anchor) { return anchor.second; });
            if (merge != anchors_.end() && below(5) == 0) {
                out += "<<: *" + merge->first + "\n";
                continue;
            }
            key(out);
            out += ":";
            value(out, at, depth);
            out += "\n";
        }
    }

    std::mt19937 random_;
    std::vector<std::pair<std::string, bool>> anchors_; // name, whether a mapping
    std::size_t nextAnchor_ = 0;
    bool folds_ = true;
    std::vector<int> styles_; // 0 plain, 1 single-quoted, 2 double-quoted, 3 typed, 4 block
};

// The search as it is meant, without the code under test: every value and
// key of the document, its text and the text searched ASCII-lowered, their
// codes left out by a loop of its own.
std::string oracleShown(std::string_view text, bool ignoreCodes) {
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (ignoreCodes && text.substr(at).starts_with("§") && at + 2 < text.size() &&
            std::string_view("0123456789abcdefklmnorABCDEFKLMNOR").find(text[at + 2]) !=
                std::string_view::npos) {
            at += 2;
            continue;
        }
        shown += text[at] >= 'A' && text[at] <= 'Z' ? static_cast<char>(text[at] + 32) : text[at];
    }
    return shown;
}

void oracleHits(const yaml::Value& value, const std::string& path, const std::string& text,
                bool ignoreCodes, std::set<std::pair<std::string, bool>>& hits) {
    const auto holds = [&](const yaml::Value& scalar) {
        return oracleShown(scalar.text(), ignoreCodes).find(oracleShown(text, ignoreCodes)) !=
               std::string::npos;
    };
    if (value.kind() == yaml::ValueKind::Mapping) {
        for (std::size_t entry = 0; entry < value.entryCount(); ++entry) {
            const yaml::Value& key = value.key(entry);
            const std::string keyPath =
                (path.empty() ? "" : path + ".") +
                std::string(key.kind() == yaml::ValueKind::Null ? "null" : key.text());
            if (holds(key))
                hits.emplace(keyPath, true);
            oracleHits(value.value(entry), keyPath, text, ignoreCodes, hits);
        }
    } else if (value.kind() == yaml::ValueKind::Sequence) {
        for (std::size_t i = 0; i < value.items().size(); ++i)
            oracleHits(value.items()[i], path + "[" + std::to_string(i + 1) + "]", text,
                       ignoreCodes, hits);
    } else if (holds(value)) {
        hits.emplace(path, false);
    }
}

// A text to look for: a piece of a value or key of the document, in another
// case, with or without its codes; or a word that is likely nowhere.
std::string textToFind(const yaml::Value& root, std::mt19937& random) {
    std::vector<std::string> texts;
    const std::function<void(const yaml::Value&)> gather = [&](const yaml::Value& value) {
        if (value.kind() == yaml::ValueKind::Mapping) {
            for (std::size_t entry = 0; entry < value.entryCount(); ++entry) {
                texts.emplace_back(value.key(entry).text());
                gather(value.value(entry));
            }
        } else if (value.kind() == yaml::ValueKind::Sequence) {
            for (const yaml::Value& item : value.items())
                gather(item);
        } else {
            texts.emplace_back(value.text());
        }
    };
    gather(root);
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    static const char* const kWords[] = {"火焰", "fire",    "TRUE", "rue", "40", "4", "-",   "28",
                                         "1000", "红 宝石", "§c",   "a b", "'",  " ", "lse", "0"};
    std::erase_if(texts, [](const std::string& text) { return text.empty(); });
    if (texts.empty() || below(4) == 0)
        return kWords[below(std::size(kWords))];
    std::string text = texts[below(texts.size())];
    if (below(2) == 0 && !withoutColourCodes(text).empty())
        text = withoutColourCodes(text);
    // A piece of it, cut at characters.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            starts.push_back(at);
    starts.push_back(text.size());
    const std::size_t from = below(starts.size() - 1);
    const std::size_t to = from + 1 + below(std::min<std::size_t>(6, starts.size() - 1 - from));
    std::string piece = text.substr(starts[from], starts[to] - starts[from]);
    for (char& c : piece)
        if (std::isalpha(static_cast<unsigned char>(c)) && below(2) == 0)
            c = static_cast<char>(c ^ 0x20);
    return piece;
}

TEST(SearchPrefilter, MissesNoHitThatParsingEveryFileFinds) {
    DocumentMaker maker(20261224);
    std::mt19937 random(7);
    std::size_t documents = 0, notYaml = 0, searches = 0, withHits = 0, leftUnparsed = 0;
    std::string scratch;
    yaml::Value previous;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = maker.document();
        const auto document = yaml::readDocument(text, yaml::kContentLimits);
        if (!document) {
            ++notYaml;
            continue;
        }
        ++documents;
        for (int t = 0; t < 4; ++t) {
            // From this document, or from another, which this one may lack.
            const std::string find = textToFind(t % 2 ? document->root() : previous, random);
            for (const bool ignoreCodes : {false, true}) {
                const TextMatch match(find, ignoreCodes);
                if (match.empty())
                    continue;
                ++searches;
                std::set<std::pair<std::string, bool>> expected;
                oracleHits(document->root(), "", find, ignoreCodes, expected);
                const FileSearch everyFile = searchFileText(text, match, {}, scratch, false);
                const FileSearch filtered = searchFileText(text, match, {}, scratch, true);
                std::set<std::pair<std::string, bool>> parsed;
                for (const SearchHit& hit : everyFile.hits) {
                    parsed.emplace(hit.keyPath, hit.inKey);
                    ASSERT_GT(hit.line, 0u) << hit.keyPath << " in\n" << text;
                }
                ASSERT_EQ(parsed, expected) << "“" << find << "” in\n" << text;
                ASSERT_EQ(filtered.hits.size(), everyFile.hits.size())
                    << "“" << find << "”" << (ignoreCodes ? " ignoring codes" : "") << " in\n"
                    << text;
                for (std::size_t i = 0; i < filtered.hits.size(); ++i)
                    ASSERT_EQ(std::tie(filtered.hits[i].keyPath, filtered.hits[i].line,
                                       filtered.hits[i].column, filtered.hits[i].value),
                              std::tie(everyFile.hits[i].keyPath, everyFile.hits[i].line,
                                       everyFile.hits[i].column, everyFile.hits[i].value));
                withHits += !expected.empty();
                leftUnparsed += !match.mayHold(text, scratch);
            }
        }
        previous = document->root();
    }
    // The documents read, the searches found something often, and the
    // prefilter left many files unparsed: it is tested, not merely passed.
    EXPECT_GT(documents, 2700u) << notYaml << " documents did not read";
    EXPECT_GT(withHits, searches / 3);
    EXPECT_GT(leftUnparsed, searches / 10);
}

// Bytes that differ from their values, each against the text they hold.
struct Spelling {
    const char* yaml;
    const char* text;
    bool ignoreCodes = false;
};

void PrintTo(const Spelling& c, std::ostream* out) {
    *out << "“" << c.text << "” in “" << c.yaml << "”";
}

class Prefilter : public ::testing::TestWithParam<Spelling> {};

TEST_P(Prefilter, ParsesWhatMaySpellTheTextOtherwise) {
    const Spelling& c = GetParam();
    std::string scratch;
    const TextMatch match(c.text, c.ignoreCodes);
    ASSERT_TRUE(match.mayHold(c.yaml, scratch)) << c.yaml;
    EXPECT_FALSE(searchFileText(c.yaml, match, {}, scratch).hits.empty()) << c.yaml;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, Prefilter,
    ::testing::Values(
        Spelling{"a: \"\\u7ea2\\u5b9d\\u77f3\"\n", "红宝石"}, Spelling{"a: \"a\\nb\"\n", "a\nb"},
        Spelling{"a: \"红\\\n  宝石\"\n", "红宝石"}, Spelling{"a: 红宝\n  石\n", "红宝 石"},
        Spelling{"a: >\n  红\n  宝\n", "红 宝"}, Spelling{"a: 'it''s'\n", "it's"},
        Spelling{"a: 红§l宝石\n", "红宝石", true}, Spelling{"a: yes\n", "true"},
        Spelling{"a: OFF\n", "als"}, Spelling{"a: 0x28\n", "40"}, Spelling{"a: 1_000\n", "1000"},
        Spelling{"a: 050\n", "40"}, Spelling{"a: 0:40\n", "40"}, Spelling{"a: -0x28\n", "-40"},
        Spelling{"yes: 1\n", "tru"}, Spelling{"a: |-\n  x\n  y\n", "x\ny"}));

TEST(Prefilter, LeavesBytesThatCannotHoldTheText) {
    std::string scratch;
    for (const auto& [yaml, text] :
         std::initializer_list<std::pair<const char*, const char*>>{{"name: 冰\n", "火焰"},
                                                                    {"name: 红 宝石\n", "红宝石"},
                                                                    {"a: noon\nb: tone\n", "true"},
                                                                    {"a: 1.05\n", "fire"},
                                                                    {"a: 'x\\y'\n", "z"},
                                                                    {"a: 41\n", "40"}})
        EXPECT_FALSE(TextMatch(text, false).mayHold(yaml, scratch)) << yaml;
}

} // namespace
} // namespace kestrune
