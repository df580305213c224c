#include "command_line_errors.h"

#include "command_line_words.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune::cli {

namespace {

namespace help = messages::help;

// The subcommand the command line named, if any.
const CLI::App* commandOf(const CLI::App& app) {
    const std::vector<CLI::App*> parsed = app.get_subcommands();
    return parsed.empty() ? nullptr : parsed.front();
}

std::vector<std::string> commandNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* command :
         app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }))
        names.push_back(command->get_name());
    return names;
}

// The option or argument of `command` (or of the program) that the parser's
// text names; the longest name found, so that "--format" is not taken for
// a shorter name it holds.
const CLI::Option* optionNamedIn(const CLI::App& app, const CLI::App* command,
                                 std::string_view text) {
    const CLI::Option* found = nullptr;
    std::size_t length = 0;
    for (const CLI::App* owner : {command, &app}) {
        if (owner == nullptr)
            continue;
        for (const CLI::Option* option : owner->get_options()) {
            const std::string name = option->get_name();
            if (!name.empty() && name.size() > length &&
                text.find(name) != std::string_view::npos) {
                found = option;
                length = name.size();
            }
        }
    }
    return found;
}

// The kind of value an option takes, without the choices a check adds
// after ":" ("格式:{text,github,json}").
std::string typeOf(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    return type.substr(0, type.find(':'));
}

bool looksLikeOption(std::string_view word) {
    return word.size() > 1 && word.front() == '-';
}

// Words the parser did not take: unknown options, then surplus arguments
// (the "--" that ends the options is no word of its own).
std::string leftOver(const std::vector<std::string>& words) {
    std::vector<std::string> options, arguments;
    for (const std::string& word : words) {
        if (word == "--")
            continue;
        (looksLikeOption(word) ? options : arguments).push_back(word);
    }
    std::string text;
    if (!options.empty())
        text = help::unknownOptions(options);
    if (!arguments.empty())
        text += (text.empty() ? "" : "；") + help::extraArguments(arguments);
    return text;
}

// "a,b,c" as its items.
std::vector<std::string> split(std::string_view list) {
    std::vector<std::string> items;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        items.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string missing(const CLI::App& app, const CLI::App* command, const CLI::Error& error) {
    if (command == nullptr) {
        // A word in the place of the subcommand is a subcommand misspelt.
        std::vector<std::string> options;
        std::optional<std::string> word;
        for (const std::string& given : app.remaining()) {
            if (looksLikeOption(given))
                options.push_back(given);
            else if (!word)
                word = given;
        }
        const std::string text = word ? help::unknownCommand(*word, commandNames(app))
                                      : help::missingCommand(commandNames(app));
        return options.empty() ? text : help::unknownOptions(options) + "；" + text;
    }
    // How many of a group's options: "… option(s) from [--a,--b] …".
    const std::string_view text = error.what();
    if (const std::size_t from = text.find(" from ["); from != std::string_view::npos) {
        const std::size_t end = text.find(']', from);
        if (end != std::string_view::npos) {
            const std::size_t first = from + std::string_view(" from [").size();
            return help::optionCountWrong(split(text.substr(first, end - first)));
        }
    }
    for (const CLI::Option* option : command->get_options()) {
        if (!option->get_required() || option->count() > 0)
            continue;
        if (!option->nonpositional())
            return help::missingArgument(option->get_name(), option->get_description());
        return help::missingOption(option->get_name());
    }
    return help::unclearCommandLine();
}

// "NAME: VALUE not in {a,b,c}", as a set's check words it.
std::string notAllowed(const CLI::Option& option, std::string_view text) {
    const std::string name = option.get_name();
    const std::size_t colon = text.find(": ");
    const std::string_view rest =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 2);
    const std::size_t open = rest.rfind(" not in {");
    if (open == std::string_view::npos || !rest.ends_with('}'))
        return help::wrongArgument(name);
    const std::string_view value = rest.substr(0, open);
    std::string_view list = rest.substr(open + std::string_view(" not in {").size());
    list.remove_suffix(1);
    return help::notAChoice(name, value, split(list));
}

// "A excludes B", "A requires B": the two names around `word`.
std::pair<std::string, std::string> around(std::string_view text, std::string_view word) {
    const std::size_t at = text.find(word);
    if (at == std::string_view::npos)
        return {};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + word.size()))};
}

std::string whatIsWrong(const CLI::App& app, const CLI::App* command, const CLI::Error& error) {
    const std::string_view text = error.what();
    const CLI::Option* option = optionNamedIn(app, command, text);
    if (dynamic_cast<const CLI::RequiredError*>(&error))
        return missing(app, command, error);
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::string words = leftOver(app.remaining(true));
        return words.empty() ? help::unclearCommandLine() : words;
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
        const auto [first, second] = around(text, " excludes ");
        if (!first.empty())
            return help::notTogether(first, second);
    } else if (dynamic_cast<const CLI::RequiresError*>(&error)) {
        const auto [first, second] = around(text, " requires ");
        if (!first.empty())
            return help::onlyWith(first, second);
    } else if (dynamic_cast<const CLI::OptionNotFound*>(&error)) {
        const auto [name, none] = around(text, " not found");
        if (!name.empty())
            return help::unknownOptions({name});
    } else if (option != nullptr) {
        if (dynamic_cast<const CLI::ValidationError*>(&error))
            return notAllowed(*option, text);
        if (dynamic_cast<const CLI::ConversionError*>(&error)) {
            const std::vector<std::string>& given = option->results();
            if (!given.empty())
                return help::notAValue(option->get_name(), given.back(), typeOf(*option));
        }
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
            // Too few values: the parser says "required" or "at least".
            if (text.find(" required") != std::string_view::npos ||
                text.find("t least") != std::string_view::npos)
                return help::missingValue(option->get_name(), typeOf(*option));
            return help::wrongValueCount(option->get_name());
        }
        return help::wrongArgument(option->get_name());
    }
    return help::unclearCommandLine();
}

} // namespace

std::string commandLineError(const CLI::App& app, const CLI::Error& error) {
    const CLI::App* command = commandOf(app);
    return help::wrongCommandLine(whatIsWrong(app, command, error),
                                  command != nullptr ? command->get_name() : std::string());
}

} // namespace kestrune::cli
