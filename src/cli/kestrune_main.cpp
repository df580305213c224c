// kestrune: the editor's companion on the command line, for whole modules.
#include "check_command.h"
#include "command_line.h"
#include "file_arguments.h"
#include "format_command.h"
#include "module_rename.h"
#include "path_text.h"
#include "platform_file.h"
#include "rename_command.h"
#include "standard_output.h"
#include "user_messages.h"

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

// The help's layout, with the left column measured in the columns a terminal
// gives each character (two for Chinese), not in bytes.
class HelpFormat final : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override {
        const std::string name =
            "  " + make_option_name(option, positional) + make_option_opts(option);
        const std::size_t width = get_column_width();
        std::string line = name;
        const std::size_t used = columns(name);
        if (used >= width)
            line += "\n" + std::string(width, ' ');
        else
            line += std::string(width - used, ' ');
        return line + make_option_desc(option) + "\n";
    }

private:
    static std::size_t columns(std::string_view text) {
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
};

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
    CLI::App app{"kestrune：整理并检查游戏模块的 YAML 文件。", "kestrune"};
    const auto labels = std::make_shared<HelpFormat>();
    app.formatter(labels);
    labels->label("Usage", "用法");
    labels->label("OPTIONS", "选项");
    labels->label("SUBCOMMAND", "子命令");
    labels->label("SUBCOMMANDS", "子命令");
    labels->label("Positionals", "参数");
    labels->label("REQUIRED", "必需");
    labels->label("Excludes", "不能与之同用");
    labels->label("Needs", "需要");
    labels->label("Env", "环境变量");
    // Options and subcommands made below take their groups' names from here.
    app.option_defaults()->group("选项");
    app.set_help_flag("-h,--help", "显示此帮助并退出");
    app.set_version_flag("--version", "kestrune " KESTRUNE_VERSION, "显示版本并退出");
    app.require_subcommand(1);
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return "命令行有误（" + std::string(error.what()) +
               "）\n运行 “kestrune --help” 查看用法。\n";
    });
    const auto subcommand = [&app](std::string name, std::string description) {
        CLI::App* command = app.add_subcommand(std::move(name), std::move(description));
        command->group("子命令");
        // Made again, its help flag joins the group of the options above.
        command->set_help_flag("-h,--help", "显示此帮助并退出");
        return command;
    };

    kestrune::cli::FormatOptions format;
    std::vector<std::string> files;
    CLI::App* formatCommand =
        subcommand("format", "把每个文件写成模块的 YAML 格式，保留每个键和值。");
    CLI::Option* checkFlag = formatCommand->add_flag(
        "--check", format.check,
        "不做任何更改；列出会被更改的文件，有任何文件会被更改时以 1 退出。");
    formatCommand->add_flag("--write", format.write, "一步替换每个会被更改的文件。")
        ->excludes(checkFlag);
    formatCommand->add_option("FILE", files, "要整理的文件。")->required()->type_name("文件");

    kestrune::cli::CheckCommandOptions check;
    std::string outputFormat = "text";
    std::string root;
    CLI::App* checkCommand =
        subcommand("check", "像编辑器一样读取模块的每个文件，报告它会在哪里停下、找不到什么、"
                            "保存时会更改什么。");
    checkCommand->add_option("ROOT", root, "模块的顶层文件夹（默认：此文件夹的上一级）。")
        ->type_name("文件夹");
    checkCommand->add_flag("--quiet", check.quiet, "只输出最后的汇总行。");
    checkCommand
        ->add_option("--disable", check.disabled,
                     "不输出某条规则的发现（规则名在每行末尾的方括号中）；可以给出多次。")
        ->type_name("规则");
    checkCommand
        ->add_option("--format", outputFormat,
                     "text（默认）、github（GitHub Actions 的注释）或 json（每个发现一行 JSON "
                     "对象）。")
        ->check(CLI::IsMember({"text", "github", "json"}))
        ->type_name("格式");
    checkCommand->add_option("--threads", check.threads, "读取用的线程数（默认：所有核心）。")
        ->type_name("数目");

    kestrune::cli::RenameOptions rename;
    std::string renameRoot;
    CLI::App* renameCommand = subcommand(
        "rename", "重命名模块中的一个文件，并改写每个引用它的文件，保留它们的其他键和注释。");
    std::vector<std::string> renameKinds;
    std::string renameKindList;
    for (const std::string_view kind : kestrune::renamableListNames()) {
        renameKinds.emplace_back(kind);
        renameKindList += (renameKindList.empty() ? "" : "、") + std::string(kind);
    }
    renameCommand->add_option("KIND", rename.kind, renameKindList + "。")
        ->required()
        ->check(CLI::IsMember(renameKinds))
        ->type_name("种类");
    renameCommand->add_option("OLD", rename.from, "文件的名称，不带 .yml。")
        ->required()
        ->type_name("名称");
    renameCommand->add_option("NEW", rename.to, "新的名称。")->required()->type_name("名称");
    renameCommand->add_option("ROOT", renameRoot, "模块的顶层文件夹（默认：此文件夹的上一级）。")
        ->type_name("文件夹");
    renameCommand->add_flag("--dry-run", rename.dryRun, "只列出会有的更改，不做任何更改。");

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
