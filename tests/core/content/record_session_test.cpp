// Loading and saving in the editors that keep every key of their files:
// what each widget shows for each shape of value, and what a save writes.
#include "entry_kind.h"
#include "form_widgets.h"
#include "gem_kind.h"
#include "line_breaks.h"
#include "panel_words.h"
#include "record_session.h"
#include "temp_folder.h"
#include "template_kind.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

using yaml::ValueKind;

// The record's text as the formatter writes it.
std::string formatted(std::string_view text) {
    return yaml::writeDocument(yaml::readDocument(text).value()).value();
}

// A content tree with the gem, template and entry folders.
class Sessions : public ::testing::Test {
protected:
    Sessions() {
        for (const ListId list :
             {ListId::Templates, ListId::BasicEntries, ListId::RandomEntries, ListId::Gems}) {
            catalogue_.folder(list) = folderPath(folder_.path(), list);
            std::filesystem::create_directories(catalogue_.folder(list));
            catalogue_.names(list) = {std::string(kNewFile)};
        }
    }

    // Writes a file of the kind and lists it.
    void add(const RecordKind& kind, const std::string& name, std::string_view text) {
        const auto path = catalogue_.fileOf(kind.list, name);
        std::ofstream(path, std::ios::binary) << text;
        listFor(kind).add(name);
    }

    GrowingNameList& listFor(const RecordKind& kind) {
        auto [place, made] = lists_.try_emplace(kind.list, catalogue_.names(kind.list),
                                                contentFolder(kind.list).fileBoxHead);
        return place->second;
    }

    SessionLoad open(const RecordKind& kind, const std::string& name) {
        return openRecord(kind, name, listFor(kind), catalogue_);
    }

    // The form's texts as a load left them.
    static FormTexts textsOf(const RecordSession& session, std::string_view fileName) {
        FormTexts texts(session.kind());
        for (const FieldShown& shown : session.shown())
            texts.at(shown.field) = shown.text;
        texts.fileName() = fileName;
        return texts;
    }

    static const FieldShown& shownOf(const RecordSession& session, std::string_view widget) {
        const std::size_t field = testing::rowOf(session.kind(), widget);
        for (const FieldShown& shown : session.shown())
            if (shown.field == field)
                return shown;
        throw std::runtime_error("not shown: " + std::string(widget));
    }

    Expected<SavePlan, SaveRefusal> plan(const RecordSession& session, const FormTexts& texts) {
        return planSave(session, texts, listFor(session.kind()), catalogue_);
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
    std::map<ListId, GrowingNameList> lists_;
};

// --- What a load shows --------------------------------------------------------

struct ShapeCase {
    const char* name;
    const char* value; // YAML, after "name: " and "introduce: "; nullptr: the key is absent
    Face lineFace;     // in the single-line field "gemName"
    const char* lineText;
    Face linesFace; // in the lines box "gemIntroduce"
    const char* linesText;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Shapes : public Sessions, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, AreShownInTheWidgetThatFitsThemOrAsYaml) {
    const ShapeCase& c = GetParam();
    std::string text = "hide: 63\n";
    if (c.value != nullptr)
        text += std::string("name: ") + c.value + "\nintroduce: " + c.value + "\n";
    add(gemKind(), "gem", text);
    const SessionLoad load = open(gemKind(), "gem");
    ASSERT_TRUE(load.applies);
    ASSERT_FALSE(load.failure);
    const FieldShown& line = shownOf(load.session, "gemName");
    EXPECT_EQ(line.face, c.lineFace);
    EXPECT_EQ(line.text, c.lineText);
    const FieldShown& lines = shownOf(load.session, "gemIntroduce");
    EXPECT_EQ(lines.face, c.linesFace);
    EXPECT_EQ(lines.text, c.linesText);
    // And saved untouched, the file stays as it is.
    const auto saved = plan(load.session, textsOf(load.session, "gem"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->bytes, text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryShape, Shapes,
    ::testing::Values(
        ShapeCase{"missing", nullptr, Face::Natural, "", Face::Natural, ""},
        ShapeCase{"null", "~", Face::Natural, "", Face::Yaml, "null\n"},
        ShapeCase{"number", "-12", Face::Natural, "-12", Face::Yaml, "-12\n"},
        ShapeCase{"float", "1.50", Face::Natural, "1.50", Face::Yaml, "1.50\n"},
        ShapeCase{"flag", "yes", Face::Natural, "true", Face::Yaml, "true\n"},
        ShapeCase{"string", "'  §7spaced  '", Face::Natural, "  §7spaced  ", Face::Yaml, "'  §7spaced  '\n"},
        ShapeCase{"multi_line_string", "\"a\\nb\"", Face::Yaml, "'a\n\n  b'\n", Face::Yaml, "'a\n\n  b'\n"},
        ShapeCase{"sequence", "[§7a, '', ' b ', 3, ~]", Face::Yaml, "- §7a\n- ''\n- ' b '\n- 3\n- null\n",
                  Face::Natural, "§7a\n\n b \n3\n\n"},
        ShapeCase{"empty_sequence", "[]", Face::Yaml, "[]\n", Face::Natural, ""},
        ShapeCase{"mapping", "{b: 1, a: 2}", Face::Yaml, "a: 2\nb: 1\n", Face::Yaml, "a: 2\nb: 1\n"},
        ShapeCase{"nested", "[[a, b], {k: v}]", Face::Yaml, "- - a\n  - b\n- k: v\n",
                  Face::Yaml, "- - a\n  - b\n- k: v\n"},
        ShapeCase{"line_break_element", "[\"a\\nb\"]", Face::Yaml, "- 'a\n\n  b'\n",
                  Face::Yaml, "- 'a\n\n  b'\n"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Sessions, KeysOutsideTheTableAreShownTogetherAndKept) {
    add(templateKind(), "tpl", "name: t\nsound: {volume: 1.0}\nglow: true\nlore: []\n");
    const SessionLoad load = open(templateKind(), "tpl");
    EXPECT_EQ(shownOf(load.session, "templateOther").text, "glow: true\nsound:\n  volume: 1.0\n");
    EXPECT_EQ(shownOf(load.session, "templateOther").face, Face::Yaml);

    FormTexts texts = textsOf(load.session, "tpl");
    testing::widgetText(texts, "templateName") = "新名字";
    const auto saved = plan(load.session, texts);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->bytes, "name: 新名字\nsound: {volume: 1.0}\nglow: true\nlore: []\n");

    // Edited there, they are written as edited: a key gone loses its line, a
    // new one takes its place in the writer's order.
    testing::widgetText(texts, "templateOther") = "glow: false\ncolor: red\n";
    EXPECT_EQ(plan(load.session, texts)->bytes,
              "color: red\nname: 新名字\nglow: false\nlore: []\n");
    testing::widgetText(texts, "templateOther") = "";
    EXPECT_EQ(plan(load.session, texts)->bytes, "name: 新名字\nlore: []\n");
}

TEST_F(Sessions, UntouchedFilesAreLeftAsTheyAre) {
    const char* const documents[] = {
        "{entries: [{attribute: attack, min: 5, max: 8}, '§c攻击力 +10'], weight: 1.0e+2}",
        "entries:\n  - b\n  - ''\n  - ' c '\n  - 2001-12-14\nzzz: &a [1]\naaa: *a\n",
        "# a comment\nentries: |\n  a literal\n  block\n",
        "",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        add(basicEntryKind(), "entry1", text);
        const SessionLoad load = open(basicEntryKind(), "entry1");
        ASSERT_FALSE(load.failure);
        EXPECT_FALSE(load.session.hasChanges(textsOf(load.session, "entry1")));
        const auto saved = plan(load.session, textsOf(load.session, "entry1"));
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved->bytes, text);
        // Not written at all: a file replaced by another program meanwhile
        // with the same bytes keeps its identity.
        const fs::path file = saved->file;
        const auto written = fs::last_write_time(file);
        fs::last_write_time(file, written - std::chrono::hours(1));
        EXPECT_EQ(commitSave(saved.value()).result, SessionSave::Result::Overwritten);
        EXPECT_EQ(fs::last_write_time(file), written - std::chrono::hours(1));
    }
}

// Comments stay beside their keys and lines through a save, whether the
// value they stand by changed or not.
TEST_F(Sessions, SavesKeepTheFilesComments) {
    const char* const text = "# 模板：火焰\n\n"
                             "name: 火焰 # 攻击加成 for the fire set\n"
                             "# 说明\n"
                             "lore:\n"
                             "- 第一行 # first\n"
                             "- 第二行 # second\n"
                             "glow: true # shines\n"
                             "# the sound\n"
                             "sound: {volume: 1.0, # loud\n"
                             "  pitch: 2}\n"
                             "# the end\n";
    add(templateKind(), "tpl", text);
    const SessionLoad load = open(templateKind(), "tpl");
    ASSERT_FALSE(load.failure);
    FormTexts texts = textsOf(load.session, "tpl");
    const auto untouched = plan(load.session, texts);
    ASSERT_TRUE(untouched.ok());
    EXPECT_EQ(untouched->bytes, text);

    testing::widgetText(texts, "templateName") = "冰霜";
    testing::widgetText(texts, "templateLore") = "第一行\n改过的行\n第三行\n";
    testing::widgetText(texts, "templateOther") =
        "sound:\n  volume: 1.0\n  pitch: 2\nglow: false\ncolor: red\n";
    const auto edited = plan(load.session, texts);
    ASSERT_TRUE(edited.ok());
    EXPECT_FALSE(edited->questions.rewriteWhole);
    EXPECT_EQ(edited->bytes, "# 模板：火焰\n\n"
                             "color: red\n"
                             "name: 冰霜 # 攻击加成 for the fire set\n"
                             "# 说明\n"
                             "lore:\n"
                             "- 第一行 # first\n"
                             "- 改过的行 # second\n"
                             "- 第三行\n"
                             "glow: false # shines\n"
                             "# the sound\n"
                             "sound: {volume: 1.0, # loud\n"
                             "  pitch: 2}\n"
                             "# the end\n");
}

// Where a change cannot go into the file as it stands, the save says why
// and writes the whole file in the module's form.
TEST_F(Sessions, ASaveThatCannotChangeOnlyItsValuesSaysSoFirst) {
    add(templateKind(), "tpl", "base: &n 火焰\nname: *n\nlore: []\n");
    const SessionLoad load = open(templateKind(), "tpl");
    FormTexts texts = textsOf(load.session, "tpl");
    testing::widgetText(texts, "templateName") = "冰霜";
    const auto saved = plan(load.session, texts);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(saved->questions.rewriteWhole);
    EXPECT_EQ(saved->questions.rewriteWhole->kind, yaml::InPlaceProblem::Kind::ThroughAlias);
    EXPECT_EQ(saved->bytes, "base: 火焰\nlore: []\nname: 冰霜\n"); // its own line ending
    EXPECT_NE(messages::rewriteWholeQuestion("tpl", *saved->questions.rewriteWhole)
                  .find("“name” 的值是别名"),
              std::string::npos);

    // Written whole, a file keeps its own line ending.
    add(templateKind(), "crlf", "base: &n 火焰\r\nname: *n\r\nlore: []\r\n");
    const SessionLoad crLf = open(templateKind(), "crlf");
    FormTexts crLfTexts = textsOf(crLf.session, "crlf");
    testing::widgetText(crLfTexts, "templateName") = "冰霜";
    EXPECT_EQ(plan(crLf.session, crLfTexts)->bytes, "base: 火焰\r\nlore: []\r\nname: 冰霜\r\n");
}

// --- What a save writes for what the user changed ---------------------------

struct EditCase {
    const char* name;
    const char* loaded;  // the gem file's value of "hide", or nullptr when absent
    const char* typed;   // the new text of "gemHide"
    const char* written; // "hide: ..." as written, or nullptr when refused
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class Edits : public Sessions, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Edits, KeepTheValuesKindWhereTheTextStillReadsAsIt) {
    const EditCase& c = GetParam();
    add(gemKind(), "gem", c.loaded ? std::string("hide: ") + c.loaded + "\n" : "name: g\n");
    const SessionLoad load = open(gemKind(), "gem");
    FormTexts texts = textsOf(load.session, "gem");
    testing::widgetText(texts, "gemHide") = c.typed;
    const auto saved = plan(load.session, texts);
    if (c.written == nullptr) {
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().reason, SaveRefusal::Reason::WrongKind);
        EXPECT_EQ(saved.error().key, "hide");
        const std::string notice = messages::refusalNotice(gemKind(), saved.error());
        EXPECT_EQ(notice.substr(0, notice.find('\n')), "未成功写入");
        EXPECT_NE(notice.find("“隐藏标志”应为"), std::string::npos) << notice;
        return;
    }
    ASSERT_TRUE(saved.ok()) << messages::refusalNotice(gemKind(), saved.error());
    // The file's own line breaks: it is changed in place.
    EXPECT_NE(("\n" + saved->bytes).find(std::string("\n") + c.written + "\n"), std::string::npos)
        << saved->bytes;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Edits,
    ::testing::Values(
        EditCase{"number_stays_number", "63", "7", "hide: 7"},
        EditCase{"number_in_hex", "63", "0x10", "hide: 16"},
        EditCase{"number_becomes_float", "63", "1.5", "hide: 1.5"},
        EditCase{"number_refuses_words", "63", "abc", nullptr},
        EditCase{"number_refuses_empty", "63", "", nullptr},
        EditCase{"string_stays_string", "'63'", "64", "hide: '64'"},
        EditCase{"null_filled_in_is_a_string", "~", "12", "hide: '12'"},
        EditCase{"flag_stays_flag", "false", "yes", "hide: true"},
        EditCase{"flag_refuses_numbers", "false", "1", nullptr},
        EditCase{"timestamp_stays_timestamp", "2001-12-14", "2002-01-01", "hide: 2002-01-01"},
        EditCase{"absent_takes_the_defaults_kind", nullptr, "5", "hide: 5"},
        EditCase{"absent_refuses_what_the_default_cannot_be", nullptr, "x", nullptr}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(Sessions, LinesAreWrittenExactlyAsTypedEachKeepingItsKind) {
    add(gemKind(), "gem", "introduce: [a, 2, ~, true]\n");
    const SessionLoad load = open(gemKind(), "gem");
    EXPECT_EQ(shownOf(load.session, "gemIntroduce").text, "a\n2\n\ntrue\n");
    FormTexts texts = textsOf(load.session, "gem");

    // Spaces and blank lines are kept and only the last line break goes; a
    // line keeps the kind of the element it stood for where it still reads
    // as that kind, and is a string otherwise.
    testing::widgetText(texts, "gemIntroduce") = " a \n\n3\nfalse\nx\n\n";
    const auto saved = plan(load.session, texts);
    ASSERT_TRUE(saved.ok());
    const auto lines = saved->record.find("introduce")->items();
    const std::pair<ValueKind, const char*> expected[] = {
        {ValueKind::String, " a "},    {ValueKind::String, ""}, // was 2
        {ValueKind::String, "3"},                               // was null: filled in, a string
        {ValueKind::Boolean, "false"}, {ValueKind::String, "x"}, {ValueKind::String, ""}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].kind(), expected[i].first) << i;
        EXPECT_EQ(lines[i].text(), expected[i].second) << i;
    }

    testing::widgetText(texts, "gemIntroduce") = "";
    EXPECT_TRUE(plan(load.session, texts)->record.find("introduce")->items().empty());
    testing::widgetText(texts, "gemIntroduce") = "\n"; // one blank line
    EXPECT_EQ(plan(load.session, texts)->record.find("introduce")->items().size(), 1u);
}

TEST_F(Sessions, YamlThatDoesNotReadStopsTheSaveWithItsPosition) {
    add(basicEntryKind(), "entry1", "entries: [{a: 1}]\nextra: 1\n");
    const SessionLoad load = open(basicEntryKind(), "entry1");
    ASSERT_EQ(shownOf(load.session, "entryEntries").face, Face::Yaml);
    FormTexts texts = textsOf(load.session, "entry1");

    testing::widgetText(texts, "entryEntries") = "- a: 1\n- [unclosed\n";
    auto saved = plan(load.session, texts);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().reason, SaveRefusal::Reason::BadYaml);
    EXPECT_EQ(saved.error().readError->line, 3u);
    const std::string notice = messages::refusalNotice(basicEntryKind(), saved.error());
    EXPECT_NE(notice.find("“词条”中的 YAML 有误：第 3 行"), std::string::npos) << notice;

    testing::widgetText(texts, "entryEntries") = "- a: 2\n";
    testing::widgetText(texts, "entryOther") = "- not keys\n";
    saved = plan(load.session, texts);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().reason, SaveRefusal::Reason::OtherNotKeys);

    testing::widgetText(texts, "entryOther") = "entries: twice\n";
    saved = plan(load.session, texts);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().reason, SaveRefusal::Reason::OtherKeyTaken);
    EXPECT_EQ(saved.error().key, "entries");

    // Changed in place: the YAML face's new value in lines at its key, the
    // file's own line breaks kept.
    testing::widgetText(texts, "entryOther") = "extra: 2\n";
    EXPECT_EQ(plan(load.session, texts)->bytes, "entries:\n- a: 2\nextra: 2\n");
}

// --- New files, names and the questions before a save ----------------------

TEST_F(Sessions, TheHeadEntryGivesEachKindsDefaults) {
    struct KindDefaults {
        const RecordKind* kind;
        const char* written;
    };
    const KindDefaults table[] = {
        {&templateKind(), "custom: []\ngems: []\nlore: []\nname: ''\n"},
        {&basicEntryKind(), "entries: []\n"},
        {&randomEntryKind(), "entries: []\n"},
        {&gemKind(),
         "custom: []\ncustom-model-data: 0\ndamage: 0\nentry: ''\ngem-type: ''\n"
         "hide: 63\nidentical: 'false'\ninlaid-equip-type: ''\nintroduce: []\nname: ''\n"
         "template: ''\ntype: ''\nunbreakable: 'false'\n"},
    };
    for (const KindDefaults& row : table) {
        SCOPED_TRACE(row.kind->name);
        const SessionLoad load =
            open(*row.kind, std::string(contentFolder(row.kind->list).fileBoxHead));
        ASSERT_TRUE(load.applies);
        EXPECT_FALSE(load.failure);
        EXPECT_TRUE(load.session.isNew());
        const auto saved = plan(load.session, textsOf(load.session, "新的文件"));
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved->bytes, formatted(row.written));
        EXPECT_FALSE(saved->listed);
        EXPECT_FALSE(saved->questions.overwriteUnread);
    }
    EXPECT_EQ(shownOf(open(gemKind(), std::string(kNewFile)).session, "gemHide").text, "63");
}

TEST_F(Sessions, NamesFollowTheFileNameRules) {
    const SessionLoad load = open(gemKind(), std::string(kNewFile));
    const std::pair<const char*, const char*> cases[] = {
        {"", "名称至少需要 2 个字符"},          {"a", "名称至少需要 2 个字符"},
        {" ab", "名称不能以空白开头或结尾"},    {"ab ", "名称不能以空白开头或结尾"},
        {"　全角", "名称不能以空白开头或结尾"}, {"a/b", "名称不能含有路径分隔符 “/”"},
        {"CON", "“CON” 是 Windows 的设备名"},   {"a?", "名称含有 Windows 不允许的字符 “?”"},
    };
    for (const auto& [name, why] : cases) {
        const auto saved = plan(load.session, textsOf(load.session, name));
        ASSERT_FALSE(saved.ok()) << name;
        EXPECT_EQ(saved.error().reason, SaveRefusal::Reason::BadName);
        EXPECT_EQ(messages::refusalNotice(gemKind(), saved.error()),
                  std::string("未成功写入\n") + why);
    }
}

TEST_F(Sessions, ASaveAsksBeforeCreatingAFolderOrOverwritingWhatWasNotLoaded) {
    add(gemKind(), "ruby", "name: ruby\n");
    add(gemKind(), "opal", "name: opal\n");
    const SessionLoad ruby = open(gemKind(), "ruby");

    // The file this panel loaded, unchanged on disk: no question.
    auto saved = plan(ruby.session, textsOf(ruby.session, "ruby"));
    EXPECT_FALSE(saved->questions.overwriteUnread || saved->questions.overwriteChanged);
    EXPECT_TRUE(saved->listed);

    // Another existing file: it was not loaded here.
    saved = plan(ruby.session, textsOf(ruby.session, "opal"));
    EXPECT_TRUE(saved->questions.overwriteUnread);

    // The loaded file, changed on disk since.
    std::ofstream(catalogue_.fileOf(ListId::Gems, "ruby"), std::ios::binary) << "name: other\n";
    saved = plan(ruby.session, textsOf(ruby.session, "ruby"));
    EXPECT_TRUE(saved->questions.overwriteChanged);

    // A file that failed to load is not overwritten unasked either.
    add(gemKind(), "broken", "name: [\n");
    const SessionLoad broken = open(gemKind(), "broken");
    ASSERT_TRUE(broken.failure);
    EXPECT_TRUE(messages::loadNotice(gemKind(), "broken", broken)
                    .starts_with("未能读取 broken.yml\n第 2 行"));
    for (const FieldShown& shown : broken.session.shown())
        EXPECT_TRUE(shown.text.empty()); // nothing stale to save under that name
    saved = plan(broken.session, textsOf(broken.session, "broken"));
    EXPECT_TRUE(saved->questions.overwriteUnread);

    // A missing folder is created only when the plan says so.
    std::filesystem::remove_all(catalogue_.folder(ListId::Gems));
    saved = plan(ruby.session, textsOf(ruby.session, "新宝石"));
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->questions.createFolder);
    const SessionSave written = commitSave(saved.value());
    EXPECT_EQ(written.result, SessionSave::Result::Created);
    EXPECT_EQ(messages::saveNotice(written), "使用新建文件\n已创建并写入");
    EXPECT_EQ(testing::readBytes(catalogue_.fileOf(ListId::Gems, "新宝石")), saved->bytes);
}

TEST_F(Sessions, ChangesAreWhatDiffersFromWhatWasShown) {
    add(templateKind(), "tpl", "name: t\nlore: [a]\n");
    const SessionLoad load = open(templateKind(), "tpl");
    FormTexts texts = textsOf(load.session, "other name");
    EXPECT_FALSE(load.session.hasChanges(texts)); // the file name is no content
    testing::widgetText(texts, "templateLore") = "a\nb\n";
    EXPECT_TRUE(load.session.hasChanges(texts));
}

// --- The panels' growing lists -------------------------------------------------

TEST(GrowingNameList, AddsNamesInCatalogueOrderAfterTheHeadEntry) {
    const NameList random = {"b", "d"}; // a list without a head entry
    GrowingNameList list(random, kNewFile);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0), kNewFile);
    EXPECT_EQ(list.placeFor("c"), 2u);
    list.add("c");
    list.add("A");
    list.add("e");
    list.add("d"); // already listed
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < list.size(); ++i)
        rows.push_back(list.at(i));
    EXPECT_EQ(rows, (std::vector<std::string>{"新建文件", "A", "b", "c", "d", "e"}));
    EXPECT_TRUE(list.contains("c"));
    EXPECT_TRUE(list.contains(kNewFile));
    EXPECT_FALSE(list.contains("C"));
    EXPECT_EQ(random.size(), 2u); // the start list stays as it was read

    const NameList templates = {"新建文件", "a", "新建文件"};
    const GrowingNameList headed(templates, kNewFile);
    EXPECT_EQ(headed.size(), 3u); // its own head, not a second one
}

} // namespace
} // namespace kestrune

namespace kestrune {
namespace {

TEST(LoadNotices, NameTheKindOfFileThatFailedToLoad) {
    const std::pair<const RecordKind*, const char*> table[] = {
        {&templateKind(), "模板文件"},
        {&randomEntryKind(), "随机词条文件"},
        {&gemKind(), "宝石文件"},
    };
    for (const auto& [kind, fileKind] : table) {
        SCOPED_TRACE(kind->name);
        const SessionLoad load{true, RecordSession(*kind),
                               yaml::ReadError{yaml::ReadError::Kind::TooLarge, "40000000"}, false};
        EXPECT_EQ(messages::loadNotice(*kind, "big", load),
                  std::string("未能读取 big.yml\n文件过大（40000000 字节），无法作为") + fileKind +
                      "读取");
    }
}

} // namespace
} // namespace kestrune
