// Files as Windows keeps them: the line breaks that saves write, the
// catalogue of a folder whose names need more than one UTF-16 unit, and the
// names that the file name rules let through.
#include "content_catalogue.h"
#include "equipment_kind.h"
#include "file_name_rules.h"
#include "form_save.h"
#include "form_widgets.h"
#include "growing_name_list.h"
#include "name_sort.h"
#include "path_text.h"
#include "platform_file.h"
#include "record_rewrite.h"
#include "record_session.h"
#include "temp_folder.h"
#include "template_kind.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// How the lines of a saved file end.
#ifdef _WIN32
constexpr std::string_view kLineBreak = "\r\n";
#else
constexpr std::string_view kLineBreak = "\n";
#endif

// The value as the writer writes it with LF, each LF then made kLineBreak.
std::string withLineBreaks(const yaml::Value& value) {
    const std::string lf = yaml::writeDocument(value, yaml::LineEnding::Lf).value();
    std::string text;
    for (const char c : lf) {
        if (c == '\n')
            text += kLineBreak;
        else
            text += c;
    }
    return text;
}

TEST(LineBreaks, EquipmentSavesEndEveryLineAsThePlatformDoes) {
    testing::TempFolder folder;
    ContentCatalogue catalogue;
    catalogue.folder(ListId::Equipment) = folder.makeFolder("Equips");
    catalogue.names(ListId::Equipment) = {"新建装备", "sword"};
    FormTexts form(equipmentKind());
    testing::widgetText(form, "inp1") = "剑客的剑";
    testing::widgetText(form, "text1") = "第一行\n\n第二行，" + std::string(90, 'x') + " 折行\n";
    for (const char* name : {"sword", "新剑"}) {
        SCOPED_TRACE(name);
        form.fileName() = name;
        const testing::FormSave save = testing::saveForm(form, catalogue);
        ASSERT_TRUE(save.result == testing::FormSave::Result::Overwritten ||
                    save.result == testing::FormSave::Result::Created);
        EXPECT_EQ(testing::readBytes(save.file), withLineBreaks(recordFromForm(form)));
    }
}

// Saves from the panels that keep every key, to a new file (written whole):
// the line breaks in multi-line and folded strings are the platform's too,
// and the file reads back as the record.
TEST(LineBreaks, SessionSavesEndEveryLineAsThePlatformDoes) {
    testing::TempFolder folder;
    ContentCatalogue catalogue;
    catalogue.folder(ListId::Templates) = folder.makeFolder("Templates");
    catalogue.names(ListId::Templates) = {"新建文件", "tpl"};
    GrowingNameList list(catalogue.names(ListId::Templates), "新建文件");
    const std::string documents[] = {
        "name: 剑\nlore: [a, b]\n",
        "quoted: 'one\n\n  two\n\n\n  three'\nlist: [' a ', {x: 1}]\n",
        "long: \"" + std::string(60, 'y') + " " + std::string(60, 'z') + " 尾\"\n",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        folder.write("Templates/tpl.yml", text);
        const SessionLoad load = openRecord(templateKind(), "tpl", list, catalogue);
        ASSERT_FALSE(load.failure);
        FormTexts texts(templateKind());
        for (const FieldShown& shown : load.session.shown())
            texts.at(shown.field) = shown.text;
        texts.fileName() = "tpl2";
        const auto plan = planSave(load.session, texts, list, catalogue);
        ASSERT_TRUE(plan.ok());
        ASSERT_EQ(commitSave(plan.value()).result, SessionSave::Result::Created);

        const std::string saved = testing::readBytes(plan->file);
        EXPECT_EQ(saved, withLineBreaks(plan->record));
        // Read back, no CR stays in a value: written again it is the same.
        const auto document = yaml::readDocument(saved);
        ASSERT_TRUE(document.ok());
        EXPECT_EQ(withLineBreaks(document->root()), saved);
    }
}

// Names that take two UTF-16 units (😀, 𠀀) or one above the surrogates (ｚ):
// Windows lists them in its own order, the catalogue in code point order.
TEST(WindowsFolders, AreListedInCodePointOrderWithoutTheirSubfolders) {
    testing::TempFolder folder;
    for (const char* name : {"😀.yml", "ｚ.yml", "𠀀.yml", "剑.yml", "é.yml", "Z.yml", "a.yml",
                             "b.YML", "c.yml.bak", "Sub/inner.yml", "Sub/deeper/d.yml"})
        folder.write(name, "x: 1\n");
    folder.makeFolder("folder.yml");
    std::vector<CatalogueProblem> problems;
    EXPECT_THAT(listYmlNames(folder.path(), problems, "新建文件"),
                ElementsAre("新建文件", "a", "folder", "Z", "é", "剑", "ｚ", "😀", "𠀀"));
    EXPECT_THAT(problems, IsEmpty());
}

// What the rules let through, the platform stores under exactly that name:
// each printable ASCII character but letters and digits between two letters
// (a letter's two cases would name one file on Windows), and names close to
// those that Windows keeps for devices.
TEST(WindowsNames, EveryNameTheRulesAcceptIsStoredAsItIs) {
    std::vector<std::string> names = {"console", "COM10", "LPT0x", "lpt", "NULL", "auxiliary",
                                      "x.con",   "ab.",   "a..b",  "Ⅻ型", "😀剑"};
    for (char c = ' '; c < 0x7F; ++c)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            names.push_back(std::string("a") + c + "b");
    testing::TempFolder folder;
    std::vector<std::string> accepted;
    for (const std::string& name : names) {
        if (checkFileName(name))
            continue;
        accepted.push_back(name);
        EXPECT_TRUE(
            platform::writeFileAtomically(folder.path() / pathFromUtf8(name + ".yml"), "x: 1\n")
                .ok())
            << name;
    }
    std::vector<CatalogueProblem> problems;
    EXPECT_THAT(listYmlNames(folder.path(), problems),
                ::testing::UnorderedElementsAreArray(accepted));
    EXPECT_EQ(testing::entryNames(folder.path()).size(), accepted.size());
}

// A save looks for the listed name that Windows would take for the one typed,
// folding as it compares: the same answer as folding both names whole.
TEST(WindowsNames, TheCaseOnlyMatchInAListIsTheOneFoldingFinds) {
    const std::vector<std::string> listed = {"Épée",   "épéE",   "ÉPÉE",  "ДОСПЕХ", "Ѐпоха",
                                             "ＡＢＣ", "ａｂＣ", "sword", "Sword2", "SWORD3",
                                             "Ōkami",  "ōKAMI",  "Ĳssel", "剑Ab",   "剑aB"};
    const std::vector<std::string> typed = {"épée",   "ÉPÉE",  "доспех", "ѐпоха",  "abc",
                                            "ａｂｃ", "SWORD", "sword2", "ōkami",  "ĳSSEL",
                                            "剑ab",   "剑AB",  "épéf",   "Доспеx", "ＡＢＤ"};
    // A panel's list, in catalogue order among other names, looks only where
    // such names can be: the same answer.
    NameList sorted = listed;
    for (const char* other : {"a", "abd", "épé", "Épées", "sw", "swore", "剑", "剑Abc", "ωx", "ЯЯ"})
        sorted.push_back(other);
    for (int i = 0; i < 300; ++i)
        sorted.push_back("name " + std::to_string(i));
    sorted.push_back("新建文件");
    std::swap(sorted.front(), sorted.back());
    sortNames(sorted, 1);
    GrowingNameList panelList(sorted, "新建文件");
    panelList.add("Sword4");

    std::vector<std::string> typedToo = typed;
    typedToo.insert(typedToo.end(), {"sword4", "SWORD4", "A", "新建文件", "épés", ""});
    for (const std::string& name : typedToo) {
        SCOPED_TRACE(name);
        const auto foldingFinds = [&](const std::vector<std::string>& list) {
            std::optional<std::string> expected;
            for (const std::string& entry : list)
                if (entry == name)
                    return std::optional<std::string>();
                else if (windowsCaseFolded(entry) == windowsCaseFolded(name) &&
                         (!expected || entry < *expected))
                    expected = entry;
            return expected;
        };
        EXPECT_EQ(
            sameNameIgnoringCase(name, listed.size(),
                                 [&](std::size_t i) -> const std::string& { return listed[i]; }),
            foldingFinds(listed));
        std::vector<std::string> inPanel;
        for (std::size_t row = 0; row < panelList.size(); ++row)
            inPanel.push_back(panelList.at(row));
        EXPECT_EQ(panelList.sameNameIgnoringCase(name), foldingFinds(inPanel));
    }
}

} // namespace
} // namespace kestrune
