#include "content_tree.h"

#include "equipment_record.h"
#include "yaml_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace kestrune::bench {

namespace fs = std::filesystem;

std::string typicalEquipment(const std::string& name, std::size_t descriptionLines) {
    EquipmentFormTexts form;
    form.name = name;
    form.type = "stone_sword";
    form.equipType = "剑";
    form.needLevel = "{equip.level}";
    form.needClass = "class0";
    form.reset = "true";
    form.streng = "false";
    form.driller = "true";
    form.templateName = "template0";
    form.templateNotAppraisal = "新建文件";
    form.basic = "basic0";
    form.random = "random0";
    for (std::size_t line = 0; line < descriptionLines; ++line)
        form.description +=
            "§7描述第 " + std::to_string(line + 1) + " 行: a line of the description\n";
    return yaml::writeRecord(equipmentRecord(form));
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

void makeContentTree(const fs::path& root, std::size_t equipment) {
    const fs::path complete = root / "complete";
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
    fs::create_directories(root / "editor");
    std::ofstream(complete) << "done\n";
}

} // namespace kestrune::bench
