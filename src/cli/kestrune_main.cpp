// kestrune: the editor's companion on the command line, for whole modules.
#include "check_command.h"
#include "command_line.h"
#include "command_line_errors.h"
#include "command_line_words.h"
#include "common_words.h"
#include "file_arguments.h"
#include "find_command.h"
#include "format_command.h"
#include "help_format.h"
#include "module_rename.h"
#include "path_text.h"
#include "platform_file.h"
#include "rename_command.h"
#include "search_words.h"
#include "standard_output.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

namespace help = kestrune::messages::help;

} // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The texts carry their own line endings.
    _setmode(_fileno(stdout), _O_BINARY);
    constexpr bool kExpandWildcards = true; // cmd and PowerShell leave that to programs
#else
    constexpr bool kExpandWildcards = false; // the shell has done it
#endif
    // Before any output, and before the console's own buffers take the
    // place of those this would make.
    std::ios::sync_with_stdio(false);
    kestrune::cli::useConsoleText();
    const std::vector<std::string> arguments = kestrune::cli::programArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    // Named here, the help shows "kestrune" rather than the path it was started by.
    CLI::App app{std::string(help::kProgram), "kestrune"};
    app.formatter(std::make_shared<kestrune::cli::HelpFormat>());
    // Options and subcommands made below take their groups' names from here.
    app.option_defaults()->group(std::string(help::kOptions));
    app.set_help_flag("-h,--help", std::string(help::kHelpFlag));
    app.set_version_flag("--version", "kestrune " KESTRUNE_VERSION,
                         std::string(help::kVersionFlag));
    app.require_subcommand(1);
    app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
        return kestrune::cli::commandLineError(*parser, error);
    });
    const auto subcommand = [&app](std::string name, std::string_view description) {
        CLI::App* command = app.add_subcommand(std::move(name), std::string(description));
        command->group(std::string(help::kCommands));
        // Made again, its help flag joins the group of the options above.
        command->set_help_flag("-h,--help", std::string(help::kHelpFlag));
        return command;
    };

    kestrune::cli::FormatOptions format;
    std::vector<std::string> files;
    CLI::App* formatCommand = subcommand("format", help::kFormat);
    CLI::Option* checkFlag =
        formatCommand->add_flag("--check", format.check, std::string(help::kFormatCheck));
    formatCommand->add_flag("--write", format.write, std::string(help::kFormatWrite))
        ->excludes(checkFlag);
    formatCommand->add_option("FILE", files, std::string(help::kFormatFiles))
        ->required()
        ->type_name(std::string(help::kFileType));

    kestrune::cli::CheckCommandOptions check;
    std::string outputFormat = "text";
    std::string root;
    CLI::App* checkCommand = subcommand("check", help::kCheck);
    checkCommand->add_option("ROOT", root, std::string(help::kRoot))
        ->type_name(std::string(help::kFolderType));
    checkCommand->add_flag("--quiet", check.quiet, std::string(help::kCheckQuiet));
    checkCommand->add_option("--disable", check.disabled, std::string(help::kCheckDisable))
        ->type_name(std::string(help::kRuleType));
    checkCommand->add_option("--format", outputFormat, std::string(help::kCheckFormat))
        ->check(CLI::IsMember({"text", "github", "json"}))
        ->type_name(std::string(help::kFormatType));
    checkCommand->add_option("--threads", check.threads, std::string(help::kCheckThreads))
        ->type_name(std::string(help::kCountType));

    kestrune::cli::RenameOptions rename;
    std::string renameRoot;
    CLI::App* renameCommand = subcommand("rename", help::kRename);
    std::vector<std::string> renameKinds;
    for (const std::string_view kind : kestrune::renamableListNames())
        renameKinds.emplace_back(kind);
    renameCommand->add_option("KIND", rename.kind, kestrune::messages::listed(renameKinds) + "。")
        ->required()
        ->check(CLI::IsMember(renameKinds))
        ->type_name(std::string(help::kKindType));
    renameCommand->add_option("OLD", rename.from, std::string(help::kRenameOld))
        ->required()
        ->type_name(std::string(help::kNameType));
    renameCommand->add_option("NEW", rename.to, std::string(help::kRenameNew))
        ->required()
        ->type_name(std::string(help::kNameType));
    renameCommand->add_option("ROOT", renameRoot, std::string(help::kRoot))
        ->type_name(std::string(help::kFolderType));
    renameCommand->add_flag("--dry-run", rename.dryRun, std::string(help::kRenameDryRun));

    kestrune::cli::FindOptions find;
    std::string findRoot, findKey, findKind, findFormat = "text";
    CLI::App* findCommand = subcommand("find", help::kFind);
    findCommand->add_option("TEXT", find.text, std::string(help::kFindText))
        ->required()
        ->type_name(std::string(help::kTextType));
    findCommand->add_option("ROOT", findRoot, std::string(help::kRoot))
        ->type_name(std::string(help::kFolderType));
    CLI::Option* findKeyOption =
        findCommand->add_option("--key", findKey, std::string(help::kFindKey))
            ->type_name(std::string(help::kKeyType));
    std::vector<std::string> findKinds;
    for (const std::string_view kind : kestrune::cli::findKindNames())
        findKinds.emplace_back(kind);
    CLI::Option* findKindOption =
        findCommand->add_option("--kind", findKind, help::findKind(kestrune::cli::findKindNames()))
            ->check(CLI::IsMember(findKinds))
            ->type_name(std::string(help::kKindType));
    findCommand->add_option("--format", findFormat, std::string(help::kFindFormat))
        ->check(CLI::IsMember({"text", "json"}))
        ->type_name(std::string(help::kFormatType));
    findCommand->add_flag("--ignore-codes", find.ignoreColourCodes,
                          std::string(help::kFindIgnoreCodes));

    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& error) {
        // --help prints and succeeds; a wrong command line exits with 2.
        const int status = app.exit(error) == 0 ? 0 : 2;
        return kestrune::cli::outputComplete(std::cout, std::cerr) ? status : 2;
    }

    int status = 0;
    if (checkCommand->parsed()) {
        if (!root.empty())
            check.root = kestrune::pathFromUtf8(root);
        check.progress = kestrune::platform::standardErrorIsTerminal();
        check.format = outputFormat == "github" ? kestrune::cli::CheckFormat::GitHub
                       : outputFormat == "json" ? kestrune::cli::CheckFormat::Json
                                                : kestrune::cli::CheckFormat::Text;
        status = kestrune::cli::runCheck(check, std::cout, std::cerr);
    } else if (findCommand->parsed()) {
        if (!findRoot.empty())
            find.root = kestrune::pathFromUtf8(findRoot);
        if (findKeyOption->count() > 0)
            find.key = findKey;
        if (findKindOption->count() > 0)
            find.kind = findKind;
        find.format = findFormat == "json" ? kestrune::cli::FindFormat::Json
                                           : kestrune::cli::FindFormat::Text;
        status = kestrune::cli::runFind(find, std::cout, std::cerr);
    } else if (renameCommand->parsed()) {
        if (!renameRoot.empty())
            rename.root = kestrune::pathFromUtf8(renameRoot);
        status = kestrune::cli::runRename(rename, std::cout, std::cerr);
    } else {
        auto named = kestrune::cli::fileArguments(files, kExpandWildcards);
        if (!named) {
            std::cerr << "kestrune format: "
                      << kestrune::messages::noFileMatches(named.error().pattern) << '\n';
            return kestrune::cli::outputComplete(std::cout, std::cerr) ? 2 : 2;
        }
        format.files = std::move(named).value();
        status = kestrune::cli::runFormat(format, std::cout, std::cerr);
    }
    // A command that found its output cut short has said so already.
    if (std::cout.good() && !kestrune::cli::outputComplete(std::cout, std::cerr))
        return 2;
    return status;
}
