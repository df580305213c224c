#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune::cli {

// The help's layout and its words in Chinese: the left column measured in
// the columns a terminal gives each character (two for Chinese), not in
// bytes, and the parser's own notes (a required group, how many options of a
// group, an option group's name) in the program's words.
class HelpFormat final : public CLI::Formatter {
public:
    HelpFormat();

    std::string make_option(const CLI::Option* option, bool positional) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_expanded(const CLI::App* sub) const override;

private:
    static std::size_t columns(std::string_view text);
};

} // namespace kestrune::cli
