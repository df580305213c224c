#pragma once

#include <string>

namespace CLI {
class App;
class Error;
} // namespace CLI

namespace kestrune::cli {

// What `kestrune` says of a command line that does not parse, in Chinese:
// what is wrong, naming the option, argument or value concerned (from the
// parser's state after `error`, and the names its text holds), and where the
// usage is. `app` is the program's parser, `error` what its parse threw.
std::string commandLineError(const CLI::App& app, const CLI::Error& error);

} // namespace kestrune::cli
