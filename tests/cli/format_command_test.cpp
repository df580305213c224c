// `kestrune format` on files in a temporary folder.
#include "document_oracle.h"
#include "format_command.h"
#include "temp_folder.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::cli {
namespace {

using testing::DocumentRow;
constexpr const auto& kDocuments = testing::kDocumentOracle;

// The written text with the line ending the formatter writes here.
// `text` with each "\n" as `ending` has it.
std::string withLineEnding(std::string_view text, yaml::LineEnding ending) {
    if (ending == yaml::LineEnding::Lf)
        return std::string(text);
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string onThisPlatform(std::string_view text) {
    return withLineEnding(text, yaml::platformLineEnding());
}

class Format : public ::testing::Test {
protected:
    int run(FormatOptions options) {
        out_.str({});
        errors_.str({});
        return runFormat(options, out_, errors_);
    }

    testing::TempFolder folder_;
    std::ostringstream out_;
    std::ostringstream errors_;
};

TEST_F(Format, PrintsEachFileFormattedAndChangesNothing) {
    const auto a = folder_.write("a.yml", "{b: 1, a: [x, {z: 1, y: 2}]}\n");
    const auto b = folder_.write("b.yml", "k: v\n");
    EXPECT_EQ(run({{a, b}}), 0);
    EXPECT_EQ(out_.str(), "a:\n- x\n- y: 2\n  z: 1\nb: 1\nk: v\n"); // in the files' own line ending
    EXPECT_EQ(testing::readBytes(a), "{b: 1, a: [x, {z: 1, y: 2}]}\n");
    EXPECT_TRUE(errors_.str().empty());
}

TEST_F(Format, CheckNamesTheFilesThatWouldChange) {
    const auto flow = folder_.write("flow.yml", "{b: 1, a: 2}\n");
    const auto done = folder_.write("done.yml", onThisPlatform("a: 2\nb: 1\n"));
    EXPECT_EQ(run({{flow, done}, true, false}), 1);
    EXPECT_EQ(out_.str(), flow.string() + "\n");
    EXPECT_EQ(testing::readBytes(flow), "{b: 1, a: 2}\n");
    EXPECT_EQ(run({{done}, true, false}), 0);
    EXPECT_TRUE(out_.str().empty());
}

// Files in other styles become what PyYAML writes; a second run finds
// nothing to change. (PyYAML drops comments, which format keeps: files with
// comments are tested with the writer's comment cases.)
TEST_F(Format, WriteGivesTheOracleBytesAndASecondRunChangesNothing) {
    FormatOptions options{{}, false, true};
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < std::size(kDocuments); i += 7) {
        std::size_t row = i;
        while (row < std::size(kDocuments) &&
               yaml::readDocument(kDocuments[row].input)->comments() != nullptr)
            ++row;
        if (row == std::size(kDocuments))
            break;
        rows.push_back(row);
        options.files.push_back(
            folder_.write("doc" + std::to_string(row) + ".yml", kDocuments[row].input));
    }
    ASSERT_EQ(run(options), 0) << errors_.str();
    for (std::size_t file = 0; file < rows.size(); ++file)
        EXPECT_EQ(testing::readBytes(options.files[file]),
                  withLineEnding(kDocuments[rows[file]].written,
                                 yaml::lineEndingOf(kDocuments[rows[file]].input)))
            << kDocuments[rows[file]].input;
    options.write = false;
    options.check = true;
    EXPECT_EQ(run(options), 0) << out_.str();
}

TEST_F(Format, AFileThatCannotBeReadIsReportedWithItsPositionAndTheRestAreDone) {
    const auto bad = folder_.write("bad.yml", "a: 1\nb: [\n");
    const auto good = folder_.write("good.yml", "{b: 1, a: 2}\n");
    const auto missing = folder_.path() / "missing.yml";
    EXPECT_EQ(run({{bad, missing, good}, false, true}), 2);
    const std::string errors = errors_.str();
    EXPECT_EQ(errors.find(bad.string() + ":3:1: YAML 格式错误"), 0u) << errors;
    EXPECT_NE(errors.find("\n" + missing.string() + ": 无法打开文件"), std::string::npos) << errors;
    EXPECT_EQ(testing::readBytes(bad), "a: 1\nb: [\n");
    EXPECT_EQ(testing::readBytes(good), "a: 2\nb: 1\n");
}

// A module shared between systems: each file is judged, and written, in its
// own line ending, so that it is clean on every system; a file of mixed
// endings takes its first one, and is named.
TEST_F(Format, EachFileKeepsItsOwnLineEnding) {
    const auto lf = folder_.write("lf.yml", "a: 2\nb: 1\n");
    const auto crLf = folder_.write("crlf.yml", "a: 2\r\nb: 1\r\n");
    const auto mixed = folder_.write("mixed.yml", "a: 2\r\nb: 1\n");
    const auto flow = folder_.write("flow.yml", "{b: 1, a: 2}\r\n");
    EXPECT_EQ(run({{lf, crLf, mixed, flow}, true, false}), 1);
    EXPECT_EQ(out_.str(), mixed.string() + "\n" + flow.string() + "\n");
    EXPECT_EQ(run({{lf, crLf, mixed, flow}, false, true}), 0);
    EXPECT_EQ(testing::readBytes(lf), "a: 2\nb: 1\n");
    EXPECT_EQ(testing::readBytes(crLf), "a: 2\r\nb: 1\r\n");
    EXPECT_EQ(testing::readBytes(mixed), "a: 2\r\nb: 1\r\n");
    EXPECT_EQ(testing::readBytes(flow), "a: 2\r\nb: 1\r\n");
}

} // namespace
} // namespace kestrune::cli
