// Faults met through the commands, each by its smallest input: output that
// does not arrive, and files made to hurt the reader.
#include "check_command.h"
#include "format_command.h"
#include "hostile_texts.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

// An output that takes `capacity` bytes and then refuses, as a full disk does.
class FullSink : public std::streambuf {
public:
    explicit FullSink(std::size_t capacity) : left_(capacity) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (left_ == 0)
            return traits_type::eof();
        --left_;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        const auto taken = std::min<std::streamsize>(count, static_cast<std::streamsize>(left_));
        left_ -= static_cast<std::size_t>(taken);
        return taken;
    }

private:
    std::size_t left_;
};

// The smallest content tree with one file in the template folder.
fs::path moduleWith(const testing::TempFolder& folder, std::string_view text) {
    folder.makeFolder("Modules/Equip/Equips");
    folder.write("Modules/Equip/Templates/t.yml", text);
    return folder.path();
}

struct OutputCase {
    const char* name;
    std::size_t capacity; // bytes the output takes before it fails
    std::function<int(const testing::TempFolder&, std::ostream&, std::ostream&)> run;
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class OutputThatFails : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputThatFails, ExitsWithTwoAndSaysSo) {
    const OutputCase& c = GetParam();
    testing::TempFolder folder;
    FullSink sink(c.capacity);
    std::ostream out(&sink);
    std::ostringstream errors;
    EXPECT_EQ(c.run(folder, out, errors), 2);
    EXPECT_NE(errors.str().find("标准输出: 未成功写入"), std::string::npos) << errors.str();
}

int formatFiles(const testing::TempFolder& folder, std::ostream& out, std::ostream& errors,
                bool check) {
    const fs::path a = folder.write("a.yml", "{b: 1, a: 2}\n");
    const fs::path b = folder.write("b.yml", "{d: 1, c: 2}\n");
    return runFormat({{a, b}, check, false}, out, errors);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputThatFails,
                         ::testing::Values(OutputCase{"format_nothing_taken", 0,
                                                      [](const auto& f, auto& out, auto& errors) {
                                                          return formatFiles(f, out, errors, false);
                                                      }},
                                           OutputCase{"format_cut_after_the_first_file", 10,
                                                      [](const auto& f, auto& out, auto& errors) {
                                                          return formatFiles(f, out, errors, false);
                                                      }},
                                           OutputCase{"format_check_names", 0,
                                                      [](const auto& f, auto& out, auto& errors) {
                                                          return formatFiles(f, out, errors, true);
                                                      }},
                                           OutputCase{"check_report", 0,
                                                      [](const auto& f, auto& out, auto& errors) {
                                                          return runCheck({moduleWith(f, "a: 1\n")},
                                                                          out, errors);
                                                      }}),
                         [](const ::testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.name);
                         });

struct FileCase {
    const char* name;
    std::string text;
    std::string formatError; // after "PATH:"
    std::string finding;     // after "t.yml:"
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

class FaultyFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(FaultyFile, FormatRefusesItAndCheckReportsIt) {
    const FileCase& c = GetParam();
    testing::TempFolder folder;
    const fs::path file = folder.write("f.yml", c.text);
    for (const bool write : {false, true}) {
        std::ostringstream out, errors;
        EXPECT_EQ(runFormat({{file}, false, write}, out, errors), 2);
        EXPECT_EQ(errors.str(), file.string() + ":" + c.formatError + "\n");
        EXPECT_TRUE(out.str().empty());
        EXPECT_EQ(testing::readBytes(file), c.text);
    }

    std::ostringstream out, errors;
    EXPECT_EQ(runCheck({moduleWith(folder, c.text), true}, out, errors), 1);
    EXPECT_EQ(runCheck({moduleWith(folder, c.text)}, out, errors), 1);
    EXPECT_NE(out.str().find("t.yml:" + c.finding + "\n"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultyFile,
    ::testing::Values(
        FileCase{"alias_bomb", testing::nestedAliases(std::string(10240, 'x'), 6),
                 "6:15: 别名 *l3 展开后内容过大，无法作为YAML 文件读取",
                 "6:15: 别名 *l3 展开后内容过大，无法作为YAML 文件读取 [not-yaml]"},
        // A write would keep the last value and drop the first line.
        FileCase{"duplicate_key", "a: 1\nb: 2\na: 3\n", "3:1: 键 “a” 已在第 1 行出现过，未格式化",
                 "3:1: 键 “a” 已在第 1 行出现过，只有最后一个值有效 [duplicate-key]"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrune::cli
