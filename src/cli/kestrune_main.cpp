// kestrune: the editor's companion on the command line, for whole modules.
#include "format_command.h"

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
    CLI::App app{"kestrune: formats the YAML files of a game module."};
    app.require_subcommand(1);

    kestrune::cli::FormatOptions format;
    std::vector<std::string> files;
    CLI::App* formatCommand = app.add_subcommand(
        "format", "Writes each file in the module's YAML form, keeping every key and value.");
    CLI::Option* check = formatCommand->add_flag(
        "--check", format.check,
        "Change nothing; print the names of the files that would change, exit 1 if any would.");
    formatCommand
        ->add_flag("--write", format.write, "Replace each file that would change, in one step.")
        ->excludes(check);
    formatCommand->add_option("FILE", files, "The files to format.")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help prints and succeeds; a wrong command line exits with 2.
        return app.exit(error) == 0 ? 0 : 2;
    }

    for (const std::string& file : files)
        format.files.emplace_back(file);
    std::ios::sync_with_stdio(false);
    const int status = kestrune::cli::runFormat(format, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
