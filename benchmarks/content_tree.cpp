#include "content_tree.h"

#include "equipment_kind.h"
#include "record_save.h"
#include "yaml_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace kestrune::bench {

namespace fs = std::filesystem;

std::string typicalEquipment(const std::string& name, std::size_t descriptionLines) {
    FormTexts form(equipmentKind());
    form["inp1"] = name;
    form["inp2"] = "stone_sword";
    form["inp4"] = "剑";
    form["inp5"] = "{equip.level}";
    form["cbb7"] = "class0";
    form["cbb2"] = "true";
    form["cbb3"] = "false";
    form["cbb4"] = "true";
    form["cbb5"] = "template0";
    form["cbb6"] = "新建文件";
    form["cbb8"] = "basic0";
    form["cbb9"] = "random0";
    for (std::size_t line = 0; line < descriptionLines; ++line)
        form["text1"] +=
            "§7描述第 " + std::to_string(line + 1) + " 行: a line of the description\n";
    return yaml::writeDocument(recordFromForm(form)).value();
}

// A large document of the shapes that content files hold: `sections`
// mappings, each with scalars of every kind, a lore of lines and a sequence
// of mappings with nested sequences.
std::string generalDocument(std::size_t sections) {
    std::string text;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        text.append("section").append(n).append(":\n  name: §7第 ").append(n);
        text.append(" 节 section\n  level: ").append(n).append("\n  weight: 1.").append(n);
        text.append("\n  unbreakable: false\n  note: null\n  lore:\n  - §7a line of lore\n");
        text.append("  - ''\n  - '{equip.level}'\n  entries:\n");
        for (int e = 0; e < 3; ++e) {
            text.append("  - type: attack").append(std::to_string(e));
            text.append("\n    values:\n    - 1\n    - 2.5\n    - min: 1\n      max: 10\n");
        }
    }
    return text;
}

namespace {

void writeFiles(const fs::path& folder, const std::string& prefix, std::size_t count,
                const std::string& content) {
    fs::create_directories(folder);
    for (std::size_t i = 0; i < count; ++i) {
        std::ofstream out(folder / (prefix + std::to_string(i) + ".yml"), std::ios::binary);
        out << content;
        if (!out)
            throw std::runtime_error("cannot write the content tree");
    }
}

} // namespace

std::string typicalTemplate() {
    return "custom: []\ngems:\n- 红宝石\n- 蓝宝石\nlore:\n- '§7攻击力: {damage}'\n- ''\n"
           "- '§6品质: {quality}'\n- §8需要等级 {equip.level}\nname: §f{name}\n";
}

std::string typicalEntry() {
    return "entries:\n- attribute: attack\n  max: 8\n  min: 5\n- attribute: crit-chance\n"
           "  value: 0.05\n";
}

std::string typicalGem() {
    return "custom: []\ncustom-model-data: 1001\ndamage: 0\nentry: basic0\ngem-type: attack\n"
           "hide: 63\nidentical: 'false'\ninlaid-equip-type: 剑\nintroduce:\n- §7镶嵌后提升攻击力\n"
           "- ''\n- §8只能镶嵌在剑上\nname: §c红宝石\ntemplate: template0\ntype: red_dye\n"
           "unbreakable: 'false'\n";
}

void makePanelTree(const fs::path& root, std::size_t names) {
    const fs::path complete = root / "complete";
    if (fs::exists(complete))
        return;
    fs::remove_all(root);
    const fs::path modules = root / "Modules";
    const std::pair<fs::path, std::string> folders[] = {
        {modules / "Equip" / "Templates", typicalTemplate()},
        {modules / "Equip" / "Entry" / "Basic", typicalEntry()},
        {modules / "Equip" / "Entry" / "Random", typicalEntry()},
        {modules / "Equip" / "Gems", typicalGem()},
    };
    for (const auto& [folder, text] : folders) {
        writeFiles(folder, "name", names, text);
        std::ofstream(folder / "typical.yml", std::ios::binary) << text;
    }
    writeFiles(modules / "Equip" / "Equips", "equipment", 3, typicalEquipment("e"));
    writeFiles(modules / "Occupation" / "Occupation", "class", 3, "name: c\n");
    fs::create_directories(root / "editor");
    std::ofstream(complete) << "done\n";
}

void makeContentTree(const fs::path& root, std::size_t equipment) {
    // The marker names the layout, so that a tree made by an older bench is made again.
    const fs::path complete = root / "complete-with-gems";
    if (fs::exists(complete))
        return;
    fs::remove_all(root);
    const fs::path modules = root / "Modules";
    fs::create_directories(modules / "Equip" / "Equips");
    for (std::size_t i = 0; i < equipment; ++i) {
        const std::string name = "equipment" + std::to_string(i);
        std::ofstream(modules / "Equip" / "Equips" / (name + ".yml"), std::ios::binary)
            << typicalEquipment(name);
    }
    const std::size_t tenth = std::max<std::size_t>(3, equipment / 10);
    writeFiles(modules / "Equip" / "Templates", "template", tenth,
               "name: t\nlore: []\ncustom: []\ngems: []\n");
    writeFiles(modules / "Occupation" / "Occupation", "class",
               std::max<std::size_t>(3, equipment / 100), "name: c\n");
    writeFiles(modules / "Equip" / "Entry" / "Basic", "basic", tenth, "entries: []\n");
    writeFiles(modules / "Equip" / "Entry" / "Random", "random", tenth, "entries: []\n");
    writeFiles(modules / "Equip" / "Gems", "gem", tenth, "name: g\n");
    fs::create_directories(root / "editor");
    std::ofstream(complete) << "done\n";
}

} // namespace kestrune::bench
