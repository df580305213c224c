#pragma once

#include <string>
#include <vector>

// How kestrune meets the system it runs on: its arguments and its console.
// One source file per system.
namespace kestrune::cli {

// The program's arguments, the program's name first, as UTF-8 whatever the
// system's code page: on Windows read from the command line in UTF-16 (the
// `argv` of main() holds them in the code page, which cannot hold every
// name); elsewhere as given.
std::vector<std::string> programArguments(int argc, char* argv[]);

// Makes std::cout and std::cerr reach a console with every character: on
// Windows, each of them that is a console is written through the console's
// UTF-16 interface, whatever its code page; redirected to a file or a pipe
// it stays UTF-8 bytes. Elsewhere nothing changes. Call it before writing.
void useConsoleText();

} // namespace kestrune::cli
