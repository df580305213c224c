// kestrune: the editor's companion on the command line, for whole modules.
#include "check_command.h"
#include "format_command.h"
#include "platform_file.h"
#include "rename_command.h"
#include "standard_output.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The texts carry their own line endings.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    CLI::App app{"kestrune: formats and checks the YAML files of a game module."};
    app.set_version_flag("--version", "kestrune " KESTRUNE_VERSION);
    app.require_subcommand(1);

    kestrune::cli::FormatOptions format;
    std::vector<std::string> files;
    CLI::App* formatCommand = app.add_subcommand(
        "format", "Writes each file in the module's YAML form, keeping every key and value.");
    CLI::Option* checkFlag = formatCommand->add_flag(
        "--check", format.check,
        "Change nothing; print the names of the files that would change, exit 1 if any would.");
    formatCommand
        ->add_flag("--write", format.write, "Replace each file that would change, in one step.")
        ->excludes(checkFlag);
    formatCommand->add_option("FILE", files, "The files to format.")->required();

    kestrune::cli::CheckCommandOptions check;
    std::string outputFormat = "text";
    std::string root;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "Reads every file of the module as the editor does and reports what it would "
                 "stop on, fail to find, or change on save.");
    checkCommand->add_option("ROOT", root,
                             "The module's top folder (default: the parent of this folder).");
    checkCommand->add_flag("--quiet", check.quiet, "Print the summary line only.");
    checkCommand->add_option("--disable", check.disabled,
                             "Leave out the findings of a rule (the name in brackets at the end "
                             "of a finding's line); may be given more than once.");
    checkCommand
        ->add_option("--format", outputFormat,
                     "text (the default), github (GitHub Actions annotations) or json (one "
                     "object per finding and line).")
        ->check(CLI::IsMember({"text", "github", "json"}));
    checkCommand->add_option("--threads", check.threads,
                             "Threads to read with (default: all cores).");

    kestrune::cli::RenameOptions rename;
    std::string renameRoot;
    CLI::App* renameCommand = app.add_subcommand(
        "rename", "Renames a file of the module and rewrites every file that names it, keeping "
                  "their other keys and comments.");
    renameCommand->add_option("KIND", rename.kind, "template, basic, random, gem or class.")
        ->required()
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(kestrune::cli::kRenameKinds),
                                                       std::end(kestrune::cli::kRenameKinds))));
    renameCommand->add_option("OLD", rename.from, "The file's name, without .yml.")->required();
    renameCommand->add_option("NEW", rename.to, "Its new name.")->required();
    renameCommand->add_option("ROOT", renameRoot,
                              "The module's top folder (default: the parent of this folder).");
    renameCommand->add_flag("--dry-run", rename.dryRun,
                            "Print what would change and change nothing.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help prints and succeeds; a wrong command line exits with 2.
        const int status = app.exit(error) == 0 ? 0 : 2;
        return kestrune::cli::outputComplete(std::cout, std::cerr) ? status : 2;
    }

    std::ios::sync_with_stdio(false);
    int status = 0;
    if (checkCommand->parsed()) {
        if (!root.empty())
            check.root = std::filesystem::path(root);
        check.progress = kestrune::platform::standardErrorIsTerminal();
        check.format = outputFormat == "github" ? kestrune::cli::CheckFormat::GitHub
                       : outputFormat == "json" ? kestrune::cli::CheckFormat::Json
                                                : kestrune::cli::CheckFormat::Text;
        status = kestrune::cli::runCheck(check, std::cout, std::cerr);
    } else if (renameCommand->parsed()) {
        if (!renameRoot.empty())
            rename.root = std::filesystem::path(renameRoot);
        status = kestrune::cli::runRename(rename, std::cout, std::cerr);
    } else {
        for (const std::string& file : files)
            format.files.emplace_back(file);
        status = kestrune::cli::runFormat(format, std::cout, std::cerr);
    }
    // A command that found its output cut short has said so already.
    if (std::cout.good() && !kestrune::cli::outputComplete(std::cout, std::cerr))
        return 2;
    return status;
}
