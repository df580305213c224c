#include "help_format.h"

#include "command_line_words.h"

namespace kestrune::cli {

namespace help = messages::help;

HelpFormat::HelpFormat() {
    for (const auto& [heading, words] : help::kHeadings)
        label(std::string(heading), std::string(words));
}

std::string HelpFormat::make_option(const CLI::Option* option, bool positional) const {
    const std::string name = "  " + make_option_name(option, positional) + make_option_opts(option);
    const std::size_t width = get_column_width();
    std::string line = name;
    const std::size_t used = columns(name);
    if (used >= width)
        line += "\n" + std::string(width, ' ');
    else
        line += std::string(width - used, ' ');
    return line + make_option_desc(option) + "\n";
}

std::string HelpFormat::make_description(const CLI::App* app) const {
    std::string text = app->get_description();
    if (app->get_required())
        text += help::requiredCommandNote();
    text += help::optionCountNote(app->get_require_option_min(), app->get_require_option_max());
    return text.empty() ? text : text + "\n";
}

std::string HelpFormat::make_expanded(const CLI::App* sub) const {
    std::string text = CLI::Formatter::make_expanded(sub);
    // An option group has no name: the parser shows its group in brackets.
    if (sub->get_name().empty())
        text.replace(0, text.find('\n'), sub->get_group() + ":");
    return text;
}

std::size_t HelpFormat::columns(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // inside a character
        // Three- and four-byte characters are East Asian in these texts: two columns.
        count += byte >= 0xE0 ? 2 : 1;
    }
    return count;
}

} // namespace kestrune::cli
