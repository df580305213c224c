#include "editor_tabs.h"
#include "record_references.h"
#include "reference_index.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {
namespace {

std::vector<std::string> described(const std::vector<NamedFile>& named) {
    std::vector<std::string> lines;
    for (const NamedFile& file : named)
        lines.push_back(std::to_string(file.field) + " " + std::string(file.key) + " " +
                        std::to_string(static_cast<int>(file.list)) + " " + file.name);
    return lines;
}

std::vector<NamedFile> fromDocument(const RecordKind& kind, std::string_view bytes) {
    const auto document = yaml::readDocument(bytes);
    return document ? namedFiles(kind, document->root()) : std::vector<NamedFile>{};
}

// A file's bytes give the names its document gives, whether they are read
// quickly or whole, in the fields' order, for every kind whose files name
// others.
TEST(NamedFilesIn, GiveWhatTheDocumentGives) {
    const std::string_view texts[] = {
        // equipment, in the writer's form, with names of every kind
        "custom: []\ncustom-model-data: 0\ndamage: 0\nentry:\n  basic: basic_57201\n"
        "  random: 词条 7\nequip-type: 剑\ngem:\n  driller: 'true'\nhide: 63\nintroduce:\n"
        "- a\nname: Amulet of Ash 1\nneed-class: class_63963\nneed-level: '{equip.level}'\n"
        "template: Template-t1_948\ntemplate-not-appraisal: 新建文件\nunbreakable: 'false'\n",
        // a gem, with a quoted name and a number for one
        "custom: []\nentry: 'basic 5'\ngem-type: attack\nname: g\ntemplate: 12\n",
        // names that are not strings, and missing ones
        "entry:\n  basic: yes\n  random:\nneed-class: ~\ntemplate: 1.5\n",
        // outside the quick form: an alias, a flow mapping
        "entry: &e {basic: b1, random: r1}\ntemplate: t1\nname: x\ntemplate-not-appraisal: *e\n",
        // a key given twice, whose last value holds; bytes that are not UTF-8
        "template: a\ntemplate: b\n",
        "template: \xFF\n",
    };
    for (const ListId list : namingLists()) {
        const RecordKind& kind = *kindOf(list);
        for (const std::string_view text : texts)
            EXPECT_EQ(described(namedFilesIn(kind, text)), described(fromDocument(kind, text)))
                << kind.name << ":\n"
                << text;
    }
}

} // namespace
} // namespace kestrune
