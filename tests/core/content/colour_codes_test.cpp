#include "colour_codes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestrune {

void PrintTo(const StyledRun& run, std::ostream* out) {
    *out << '"' << run.text << "\" ";
    if (run.style.colour)
        *out << std::hex << *run.style.colour << std::dec;
    else
        *out << "uncoloured";
    for (const auto& [on, name] :
         {std::pair{run.style.bold, " bold"}, std::pair{run.style.italic, " italic"},
          std::pair{run.style.underline, " underline"}, std::pair{run.style.strike, " strike"},
          std::pair{run.style.obfuscated, " obfuscated"}})
        if (on)
            *out << name;
}

namespace {

// A style: its colour, if any, and its flags as the letters of their codes.
TextStyle style(std::optional<std::uint32_t> colour, std::string_view codes = "") {
    TextStyle s;
    s.colour = colour;
    s.obfuscated = codes.find('k') != std::string_view::npos;
    s.bold = codes.find('l') != std::string_view::npos;
    s.strike = codes.find('m') != std::string_view::npos;
    s.underline = codes.find('n') != std::string_view::npos;
    s.italic = codes.find('o') != std::string_view::npos;
    return s;
}

const TextStyle kPlain = style(std::nullopt);
constexpr std::uint32_t kRed = 0xFF5555;
constexpr std::uint32_t kGray = 0xAAAAAA;

struct RenderCase {
    const char* text;
    std::vector<StyledLine> lines;
};

class Rendering : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Rendering, FollowsTheCodes) {
    EXPECT_EQ(styledLines(GetParam().text), GetParam().lines) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Rendering,
    ::testing::Values(
        RenderCase{"", {}}, RenderCase{"普通的武器", {{{"普通的武器", kPlain}}}},
        RenderCase{"§c红宝石", {{{"红宝石", style(kRed)}}}},
        RenderCase{"§7普通的武器", {{{"普通的武器", style(kGray)}}}},
        RenderCase{"§6金§e黄", {{{"金", style(0xFFAA00)}, {"黄", style(0xFFFF55)}}}},
        // Styles add up; a colour code or §r ends them.
        RenderCase{"§l§o粗斜§r平", {{{"粗斜", style({}, "lo")}, {"平", kPlain}}}},
        RenderCase{"§l粗§c红", {{{"粗", style({}, "l")}, {"红", style(kRed)}}}},
        RenderCase{"§c§l红粗§n线", {{{"红粗", style(kRed, "l")}, {"线", style(kRed, "ln")}}}},
        RenderCase{"§n下§m删§k乱",
                   {{{"下", style({}, "n")}, {"删", style({}, "nm")}, {"乱", style({}, "nmk")}}}},
        RenderCase{"§C§L大§R写", {{{"大", style(kRed, "l")}, {"写", kPlain}}}},
        // Codes that change nothing do not split a run.
        RenderCase{"§c红§c宝§l§r§c石", {{{"红宝石", style(kRed)}}}},
        RenderCase{"§5「{lore.line}」", {{{"「{lore.line}」", style(0xAA00AA)}}}},
        RenderCase{"{name} §a+5", {{{"{name} ", kPlain}, {"+5", style(0x55FF55)}}}},
        // A § that no code follows stays, and so does what follows it.
        RenderCase{"末尾§", {{{"末尾§", kPlain}}}}, RenderCase{"§", {{{"§", kPlain}}}},
        RenderCase{"§c红§", {{{"红§", style(kRed)}}}},
        RenderCase{"§z未知§c红", {{{"§z未知", kPlain}, {"红", style(kRed)}}}},
        RenderCase{"§宝§x", {{{"§宝§x", kPlain}}}},
        RenderCase{"§§c红", {{{"§", kPlain}, {"红", style(kRed)}}}}, RenderCase{"§c", {{}}},
        RenderCase{"§l§r", {{}}},
        // Lines: each starts unstyled; a final line break starts none.
        RenderCase{"§7第一行\n\n§7第三行\n",
                   {{{"第一行", style(kGray)}}, {}, {{"第三行", style(kGray)}}}},
        RenderCase{"§c§l红\n白", {{{"红", style(kRed, "l")}}, {{"白", kPlain}}}},
        RenderCase{"§c红\r\n§", {{{"红", style(kRed)}}, {{"§", kPlain}}}}, RenderCase{"\n", {{}}}));

TEST(Rendering, GivesEachColourCodeItsColourInEitherCase) {
    const std::uint32_t colours[] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                     0xFFAA00, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const std::string codes = "0123456789abcdef";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        for (const char code : {codes[i], static_cast<char>(std::toupper(codes[i]))}) {
            const auto lines = styledLines(std::string("§") + code + "字§l粗");
            const StyledLine expected = {{"字", style(colours[i])}, {"粗", style(colours[i], "l")}};
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], expected) << code;
        }
    }
}

} // namespace
} // namespace kestrune
