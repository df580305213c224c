#include "common_words.h"
#include "reader_messages.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kestrune {
namespace {

// Every problem libyaml 0.2.5's reader, scanner and parser can report.
constexpr const char* kLibyamlProblems[] = {
    "block sequence entries are not allowed in this context",
    "control characters are not allowed",
    "could not find expected ':'",
    "could not find expected directive name",
    "did not find URI escaped octet",
    "did not find expected '!'",
    "did not find expected ',' or ']'",
    "did not find expected ',' or '}'",
    "did not find expected '-' indicator",
    "did not find expected <document start>",
    "did not find expected <stream-start>",
    "did not find expected alphabetic or numeric character",
    "did not find expected comment or line break",
    "did not find expected digit or '.' character",
    "did not find expected hexdecimal number",
    "did not find expected key",
    "did not find expected node content",
    "did not find expected tag URI",
    "did not find expected version number",
    "did not find expected whitespace or line break",
    "did not find expected whitespace",
    "did not find the expected '>'",
    "expected low surrogate area",
    "found a tab character that violates indentation",
    "found a tab character where an indentation space is expected",
    "found an incorrect leading UTF-8 octet",
    "found an incorrect trailing UTF-8 octet",
    "found an indentation indicator equal to 0",
    "found character that cannot start any token",
    "found duplicate %TAG directive",
    "found duplicate %YAML directive",
    "found extremely long version number",
    "found incompatible YAML document",
    "found invalid Unicode character escape code",
    "found undefined tag handle",
    "found unexpected ':'",
    "found unexpected document indicator",
    "found unexpected end of stream",
    "found unexpected non-alphabetical character",
    "found unknown directive name",
    "found unknown escape character",
    "incomplete UTF-16 character",
    "incomplete UTF-16 surrogate pair",
    "incomplete UTF-8 octet sequence",
    "input error",
    "input is too long",
    "invalid Unicode character",
    "invalid leading UTF-8 octet",
    "invalid length of a UTF-8 sequence",
    "invalid trailing UTF-8 octet",
    "mapping keys are not allowed in this context",
    "mapping values are not allowed in this context",
    "unexpected low surrogate area",
};

// Every part of a file libyaml names as where it was reading.
constexpr const char* kLibyamlContexts[] = {
    "while parsing a %TAG directive",
    "while parsing a block collection",
    "while parsing a block mapping",
    "while parsing a block node",
    "while parsing a flow mapping",
    "while parsing a flow node",
    "while parsing a flow sequence",
    "while parsing a node",
    "while parsing a quoted scalar",
    "while parsing a tag directive",
    "while parsing a tag",
    "while scanning a %TAG directive",
    "while scanning a %YAML directive",
    "while scanning a block scalar",
    "while scanning a directive",
    "while scanning a plain scalar",
    "while scanning a quoted scalar",
    "while scanning a simple key",
    "while scanning a tag directive",
    "while scanning a tag",
    "while scanning an alias",
    "while scanning an anchor",
    "while scanning for the next token",
};

bool hasLatinLetter(std::string_view text) {
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

// Names such as YAML, UTF-8, URI and %TAG stay as they are spelled.
std::string withoutNames(std::string text) {
    for (const char* name : {"YAML", "UTF-16", "UTF-8", "Unicode", "URI", "%TAG"})
        for (std::size_t at; (at = text.find(name)) != std::string::npos;)
            text.erase(at, std::string_view(name).size());
    return text;
}

TEST(ReaderMessages, EveryLibyamlProblemIsInChineseWithTheEnglishInBrackets) {
    for (const std::string problem : kLibyamlProblems) {
        SCOPED_TRACE(problem);
        const std::string text = messages::syntaxError(problem);
        const std::string english = "（" + problem + "）";
        ASSERT_TRUE(text.starts_with("YAML 格式错误：")) << text;
        ASSERT_TRUE(text.ends_with(english)) << text;
        const std::string words = withoutNames(text.substr(0, text.size() - english.size()));
        EXPECT_FALSE(hasLatinLetter(words)) << text;
    }
}

TEST(ReaderMessages, EveryLibyamlContextSaysWhereThePartStarts) {
    for (const std::string context : kLibyamlContexts) {
        SCOPED_TRACE(context);
        const std::string text = messages::syntaxError("did not find expected key (" + context +
                                                       " that starts at line 3, column 14)");
        const std::string_view lead =
            "YAML 格式错误：缺少应有的键（did not find expected key），在第 3 行第 14 列开始的";
        ASSERT_TRUE(text.starts_with(lead)) << text;
        ASSERT_TRUE(text.ends_with("中")) << text;
        EXPECT_FALSE(hasLatinLetter(withoutNames(text.substr(lead.size())))) << text;
    }
}

TEST(ReaderMessages, UnknownMessagesAreGivenInEnglish) {
    for (const char* detail :
         {"something new",
          "did not find expected key (while doing something new that starts at "
          "line 1, column 1)",
          "did not find expected key (while parsing a node that starts at line x, column 1)"})
        EXPECT_EQ(messages::syntaxError(detail), std::string("YAML 格式错误（") + detail + "）");
}

// The reader's own messages, with the line and column of the problem.
TEST(ReaderMessages, ReadErrorsOfRealDocumentsAreInChineseWithTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"a: b: c\n", "第 1 行第 5 列：YAML 格式错误：此处不能有映射的值（mapping values are not "
                      "allowed in this context）"},
        {"list: [a, b\nname: x\n",
         "第 2 行第 5 列：YAML 格式错误：缺少应有的 “,” 或 “]”（did not find expected ',' or "
         "']'），在第 1 行第 7 列开始的方括号中的序列中"},
        {"name: 'open\n", "第 2 行第 1 列：YAML 格式错误：文件在内容完整之前结束（found unexpected "
                          "end of stream），在第 1 行第 7 列开始的引号中的文字中"},
        {"a:\n\t- b\n", "第 2 行第 1 列：YAML 格式错误：此字符不能作为任何内容的开头（found "
                        "character that cannot start any token），在第 2 行第 1 列开始的内容中"},
        {"key: \"\\q\"\n", "第 1 行第 7 列：YAML 格式错误：未知的转义字符（found unknown escape "
                           "character），在第 1 行第 6 列开始的引号中的文字中"},
        {"%FOO\n--- a\n", "第 1 行第 5 列：YAML 格式错误：未知的指令名（found unknown directive "
                          "name），在第 1 行第 1 列开始的指令中"},
    };
    for (const auto& [document, expected] : cases) {
        SCOPED_TRACE(document);
        const auto read = yaml::readDocument(document);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(messages::describe(read.error(), "YAML 文件"), expected);
    }
}

} // namespace
} // namespace kestrune
