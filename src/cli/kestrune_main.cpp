// kestrune: the editor's companion on the command line, for whole modules.
#include "check_command.h"
#include "format_command.h"
#include "platform_file.h"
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

    kestrune::cli::CheckOptions check;
    std::string root;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "Reads every file of the module as the editor does and reports what it would "
                 "stop on, fail to find, or change on save.");
    checkCommand->add_option("ROOT", root,
                             "The module's top folder (default: the parent of this folder).");
    checkCommand->add_flag("--quiet", check.quiet, "Print the summary line only.");
    checkCommand->add_option("--threads", check.threads,
                             "Threads to read with (default: all cores).");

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
        status = kestrune::cli::runCheck(check, std::cout, std::cerr);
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
