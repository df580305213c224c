#include "reader_messages.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace kestrune::messages {

namespace {

using Words = std::pair<std::string_view, std::string_view>;

// Every problem that libyaml's reader, scanner and parser report, and the
// reader's own.
constexpr std::array kProblems = {
    Words{"block sequence entries are not allowed in this context", "此处不能有块序列的项"},
    Words{"control characters are not allowed", "文件含有不允许的控制字符"},
    Words{"could not find expected ':'", "缺少应有的 “:”"},
    Words{"could not find expected directive name", "缺少指令名"},
    Words{"did not find URI escaped octet", "缺少 URI 中转义的字节"},
    Words{"did not find expected '!'", "缺少应有的 “!”"},
    Words{"did not find expected ',' or ']'", "缺少应有的 “,” 或 “]”"},
    Words{"did not find expected ',' or '}'", "缺少应有的 “,” 或 “}”"},
    Words{"did not find expected '-' indicator", "缺少应有的 “-”"},
    Words{"did not find expected <document start>", "缺少文档开始标记 “---”"},
    Words{"did not find expected <stream-start>", "缺少内容的开始"},
    Words{"did not find expected alphabetic or numeric character", "此处应为字母或数字"},
    Words{"did not find expected comment or line break", "此处应为注释或换行"},
    Words{"did not find expected digit or '.' character", "此处应为数字或 “.”"},
    Words{"did not find expected hexdecimal number", "此处应为十六进制数字"},
    Words{"did not find expected key", "缺少应有的键"},
    Words{"did not find expected node content", "缺少应有的内容"},
    Words{"did not find expected tag URI", "缺少标签的 URI"},
    Words{"did not find expected version number", "缺少版本号"},
    Words{"did not find expected whitespace or line break", "此处应为空白或换行"},
    Words{"did not find expected whitespace", "此处应为空白"},
    Words{"did not find the expected '>'", "缺少应有的 “>”"},
    Words{"expected low surrogate area", "缺少 UTF-16 代理对的后半"},
    Words{"found a tab character that violates indentation", "制表符打乱了缩进"},
    Words{"found a tab character where an indentation space is expected",
          "此处应以空格缩进，却是制表符"},
    Words{"found an incorrect leading UTF-8 octet", "转义的 UTF-8 首字节不正确"},
    Words{"found an incorrect trailing UTF-8 octet", "转义的 UTF-8 后续字节不正确"},
    Words{"found an indentation indicator equal to 0", "缩进指示符不能是 0"},
    Words{"found character that cannot start any token", "此字符不能作为任何内容的开头"},
    Words{"found duplicate %TAG directive", "%TAG 指令重复"},
    Words{"found duplicate %YAML directive", "%YAML 指令重复"},
    Words{"found extremely long version number", "版本号过长"},
    Words{"found incompatible YAML document", "YAML 文档的版本不兼容"},
    Words{"found invalid Unicode character escape code", "无效的 Unicode 字符转义"},
    Words{"found undefined tag handle", "标签的前缀没有定义"},
    Words{"found unexpected ':'", "此处不能有 “:”"},
    Words{"found unexpected document indicator", "此处不能有文档标记"},
    Words{"found unexpected end of stream", "文件在内容完整之前结束"},
    Words{"found unexpected non-alphabetical character", "此处不能有非字母的字符"},
    Words{"found unknown directive name", "未知的指令名"},
    Words{"found unknown escape character", "未知的转义字符"},
    Words{"incomplete UTF-16 character", "UTF-16 字符不完整"},
    Words{"incomplete UTF-16 surrogate pair", "UTF-16 代理对不完整"},
    Words{"incomplete UTF-8 octet sequence", "UTF-8 字节序列不完整"},
    Words{"input error", "读取输入时出错"},
    Words{"input is too long", "输入过长"},
    Words{"invalid Unicode character", "无效的 Unicode 字符"},
    Words{"invalid leading UTF-8 octet", "无效的 UTF-8 首字节"},
    Words{"invalid length of a UTF-8 sequence", "UTF-8 序列的长度无效"},
    Words{"invalid trailing UTF-8 octet", "无效的 UTF-8 后续字节"},
    Words{"mapping keys are not allowed in this context", "此处不能有映射的键"},
    Words{"mapping values are not allowed in this context", "此处不能有映射的值"},
    Words{"unexpected low surrogate area", "多出的 UTF-16 代理对后半"},
    // The reader's own, where libyaml gives no problem.
    Words{"invalid YAML", "无效的 YAML"},
    Words{"out of memory", "内存不足"},
};

// What libyaml was reading: "while scanning a simple key", "while parsing a
// block mapping".
constexpr std::array kContexts = {
    Words{"while scanning a directive", "指令"},
    Words{"while scanning a block scalar", "块标量"},
    Words{"while parsing a tag", "标签"},
    Words{"while parsing a %TAG directive", "%TAG 指令"},
    Words{"while scanning a tag", "标签"},
    Words{"while scanning a %YAML directive", "%YAML 指令"},
    Words{"while parsing a quoted scalar", "引号中的文字"},
    Words{"while scanning a simple key", "键"},
    Words{"while scanning a quoted scalar", "引号中的文字"},
    Words{"while scanning a plain scalar", "文字"},
    Words{"while scanning a %TAG directive", "%TAG 指令"},
    Words{"while scanning for the next token", "内容"},
    Words{"while scanning an anchor", "锚点"},
    Words{"while scanning an alias", "别名"},
    Words{"while scanning a tag directive", "标签指令"},
    Words{"while parsing a tag directive", "标签指令"},
    Words{"while parsing a node", "节点"},
    Words{"while parsing a flow sequence", "方括号中的序列"},
    Words{"while parsing a flow node", "括号中的节点"},
    Words{"while parsing a flow mapping", "花括号中的映射"},
    Words{"while parsing a block node", "节点"},
    Words{"while parsing a block mapping", "映射"},
    Words{"while parsing a block collection", "序列或映射"},
};

template <std::size_t N>
std::optional<std::string_view> lookUp(const std::array<Words, N>& table, std::string_view text) {
    for (const auto& [english, chinese] : table)
        if (english == text)
            return chinese;
    return std::nullopt;
}

struct Context {
    std::string_view what;
    std::string_view line;
    std::string_view column;
};

bool isNumber(std::string_view text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Splits "PROBLEM (CONTEXT that starts at line L, column C)" into the problem
// and the context; a detail without one is the problem alone.
std::string_view splitContext(std::string_view detail, std::optional<Context>& context) {
    constexpr std::string_view kStarts = " that starts at line ";
    constexpr std::string_view kColumn = ", column ";
    const std::size_t open = detail.find(" (");
    const std::size_t starts = detail.rfind(kStarts);
    const std::size_t column = detail.rfind(kColumn);
    if (open == std::string_view::npos || starts == std::string_view::npos ||
        column == std::string_view::npos || starts < open || column < starts ||
        !detail.ends_with(')'))
        return detail;
    Context found{
        detail.substr(open + 2, starts - open - 2),
        detail.substr(starts + kStarts.size(), column - starts - kStarts.size()),
        detail.substr(column + kColumn.size(), detail.size() - 1 - column - kColumn.size())};
    if (!isNumber(found.line) || !isNumber(found.column))
        return detail;
    context = found;
    return detail.substr(0, open);
}

} // namespace

std::string syntaxError(std::string_view detail) {
    std::optional<Context> context;
    const std::string_view problem = splitContext(detail, context);
    const auto words = lookUp(kProblems, problem);
    const auto contextWords = context ? lookUp(kContexts, context->what) : std::nullopt;
    std::string text = "YAML 格式错误";
    if (!words || (context && !contextWords))
        return text + "（" + std::string(detail) + "）";
    text += "：" + std::string(*words) + "（" + std::string(problem) + "）";
    if (context)
        text += "，在第 " + std::string(context->line) + " 行第 " + std::string(context->column) +
                " 列开始的" + std::string(*contextWords) + "中";
    return text;
}

} // namespace kestrune::messages
