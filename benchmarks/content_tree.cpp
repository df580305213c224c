#include "content_tree.h"

#include "equipment_kind.h"
#include "record_rewrite.h"
#include "yaml_writer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <tuple>
#include <unordered_set>

namespace kestrune::bench {

namespace fs = std::filesystem;

namespace {

// The text of the form's widget named `widget`.
std::string& textOf(FormTexts& form, std::string_view widget) {
    const auto& fields = form.kind().fields;
    const auto found = std::find_if(fields.begin(), fields.end(), [widget](const FieldSpec& field) {
        return field.widget == widget;
    });
    if (found == fields.end())
        throw std::invalid_argument("no widget " + std::string(widget));
    return form.at(static_cast<std::size_t>(found - fields.begin()));
}

} // namespace

std::string typicalEquipment(const std::string& name, std::size_t descriptionLines,
                             const EquipmentReferences& references) {
    FormTexts form(equipmentKind());
    textOf(form, "inp1") = name;
    textOf(form, "inp2") = "stone_sword";
    textOf(form, "inp4") = "剑";
    textOf(form, "inp5") = "{equip.level}";
    textOf(form, "cbb7") = references.needClass;
    textOf(form, "cbb2") = "true";
    textOf(form, "cbb3") = "false";
    textOf(form, "cbb4") = "true";
    textOf(form, "cbb5") = references.templateName;
    textOf(form, "cbb6") = references.unappraisedTemplate;
    textOf(form, "cbb8") = references.basicEntry;
    textOf(form, "cbb9") = references.randomEntry;
    for (std::size_t line = 0; line < descriptionLines; ++line)
        textOf(form, "text1") +=
            "§7描述第 " + std::to_string(line + 1) + " 行: a line of the description\n";
    return yaml::writeDocument(recordFromForm(form)).value();
}

std::string realisticEquipment() {
    EquipmentReferences references;
    references.needClass = "class_63963";
    references.templateName = "Template-t1_948";
    references.unappraisedTemplate = "Template_t2_14";
    references.basicEntry = "basic_57201";
    references.randomEntry = "random_17060";
    return typicalEquipment("Amulet of Ash 1", 2, references);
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

namespace {

// splitmix64: the same numbers from the same seed with any standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& from) {
        return from[below(N)];
    }

private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 12> kBeasts = {
    "青龙", "白虎", "朱雀", "玄武", "麒麟", "凤凰", "饕餮", "梼杌", "混沌", "穷奇", "应龙", "烛龙"};
constexpr std::array<std::string_view, 10> kHanWords = {"破军", "天罡", "赤焰", "寒冰", "雷霆",
                                                        "幽冥", "流光", "星辰", "苍穹", "紫电"};
constexpr std::array<std::string_view, 12> kNouns = {"Sword", "Blade",  "Shield", "Helm",
                                                     "Ring",  "Staff",  "Bow",    "Axe",
                                                     "Cloak", "Amulet", "Boots",  "Gauntlet"};
constexpr std::array<std::string_view, 12> kOfWhat = {"Dawn",  "Dusk",   "the Deep",  "Embers",
                                                      "Frost", "Kings",  "the North", "Storms",
                                                      "Ash",   "Echoes", "Thorns",    "Light"};
constexpr std::array<std::string_view, 8> kAdjectives = {"Ancient", "Broken", "cursed", "Gilded",
                                                         "Iron",    "rusty",  "Silver", "Worn"};
constexpr std::array<std::string_view, 6> kTiers = {"t1", "t2", "T3", "lv10", "lv20", "EX"};

std::string_view hanWordFor(std::string_view kind) {
    if (kind == "equip")
        return "装备";
    if (kind == "template")
        return "模板";
    if (kind == "class")
        return "职业";
    if (kind == "gem")
        return "宝石";
    return "词条";
}

std::string number(Random& random, std::size_t below) {
    return std::to_string(random.below(below));
}

// One name of the mixes realisticNames() describes.
std::string realisticName(Random& random, std::string_view kind) {
    std::string name;
    switch (random.below(8)) {
    case 0: // equip_12345: the biggest group, one prefix
    case 1:
        name.append(kind).append("_").append(number(random, 100000));
        break;
    case 2: // Equip-Iron-12, EQUIP_t2_7: the prefix in other cases and separators
        name = std::string(kind);
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        name.append(random.below(2) ? "-" : "_").append(random.pick(kTiers));
        name.append("_").append(number(random, 1000));
        break;
    case 3: // 装备青龙945
    case 4:
        name.append(hanWordFor(kind)).append(random.pick(kBeasts)).append(number(random, 1000));
        break;
    case 5: // 破军·青龙 7
        name.append(random.pick(kHanWords)).append("·").append(random.pick(kBeasts));
        name.append(" ").append(number(random, 100));
        break;
    case 6: // Sword of Dawn 3, Ancient Sword of Frost 12
        if (random.below(3) == 0)
            name.append(random.pick(kAdjectives)).append(" ");
        name.append(random.pick(kNouns)).append(" of ").append(random.pick(kOfWhat));
        name.append(" ").append(number(random, 100));
        break;
    default: { // short words with no prefix to share: k7, zq3x, a 1
        const std::size_t letters = 1 + random.below(4);
        for (std::size_t i = 0; i < letters; ++i)
            name += static_cast<char>('a' + random.below(26));
        if (random.below(2) == 0)
            name += ' ';
        name.append(number(random, 1000));
        break;
    }
    }
    return name;
}

std::string asciiLowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A name no list holds, for the problem files.
std::string dangling(Random& random) {
    return "missing " + number(random, 1000000);
}

void writeFile(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write the content tree");
}

// A folder of `names`, each file holding `contentOf(name)`.
template <typename Content>
void writeNamed(const fs::path& folder, const std::vector<std::string>& names,
                Content&& contentOf) {
    fs::create_directories(folder);
    for (const std::string& name : names)
        writeFile(folder / (name + ".yml"), contentOf(name));
}

std::string quoted(const std::string& name) {
    return "'" + name + "'"; // realistic names hold no quote
}

std::string gemReferring(const std::string& templateName, const std::string& entry) {
    std::string text = typicalGem();
    const auto replace = [&text](std::string_view line, const std::string& with) {
        const std::size_t at = text.find(line);
        text.replace(at, line.size(), with);
    };
    replace("entry: basic0\n", "entry: " + quoted(entry) + "\n");
    replace("template: template0\n", "template: " + quoted(templateName) + "\n");
    return text;
}

} // namespace

std::vector<std::string> realisticNames(std::size_t count, std::string_view kind,
                                        std::uint64_t seed) {
    Random random(seed);
    std::vector<std::string> names;
    names.reserve(count);
    // Different also ignoring case: names that Windows would take for one
    // file are a problem of their own, which the problem files do not count.
    std::unordered_set<std::string> taken;
    taken.reserve(count);
    while (names.size() < count) {
        std::string name = realisticName(random, kind);
        if (taken.insert(asciiLowered(name)).second)
            names.push_back(std::move(name));
    }
    return names;
}

void makeRealisticContentTree(const fs::path& root, std::size_t equipment, std::uint64_t seed) {
    const fs::path complete = root / ("complete-realistic-" + std::to_string(seed));
    if (fs::exists(complete))
        return;
    fs::remove_all(root);
    const fs::path modules = root / "Modules";
    const std::size_t tenth = std::max<std::size_t>(3, equipment / 10);
    const auto templates = realisticNames(tenth, "template", seed + 1);
    const auto classes =
        realisticNames(std::max<std::size_t>(3, equipment / 100), "class", seed + 2);
    const auto basics = realisticNames(tenth, "basic", seed + 3);
    const auto randoms = realisticNames(tenth, "random", seed + 4);
    const auto gems = realisticNames(tenth, "gem", seed + 5);
    Random random(seed + 6);
    const auto any = [&random](const std::vector<std::string>& names) -> const std::string& {
        return names[random.below(names.size())];
    };
    // About one file in fifty names a file that does not exist, in one of
    // its references.
    const auto problem = [&random] { return random.below(50) == 0; };

    writeNamed(modules / "Equip" / "Equips", realisticNames(equipment, "equip", seed),
               [&](const std::string& name) {
                   EquipmentReferences references{any(classes), any(templates), any(templates),
                                                  any(basics), any(randoms)};
                   if (problem()) {
                       std::string* const slots[] = {
                           &references.needClass, &references.templateName,
                           &references.unappraisedTemplate, &references.basicEntry,
                           &references.randomEntry};
                       *slots[random.below(5)] = dangling(random);
                   }
                   return typicalEquipment(name, 2, references);
               });
    writeNamed(modules / "Equip" / "Templates", templates, [](const std::string&) {
        return std::string("name: t\nlore: []\ncustom: []\ngems: []\n");
    });
    writeNamed(modules / "Occupation" / "Occupation", classes,
               [](const std::string&) { return std::string("name: c\n"); });
    writeNamed(modules / "Equip" / "Entry" / "Basic", basics,
               [](const std::string&) { return std::string("entries: []\n"); });
    writeNamed(modules / "Equip" / "Entry" / "Random", randoms,
               [](const std::string&) { return std::string("entries: []\n"); });
    writeNamed(modules / "Equip" / "Gems", gems, [&](const std::string&) {
        if (problem())
            return random.below(2) ? gemReferring(dangling(random), any(basics))
                                   : gemReferring(any(templates), dangling(random));
        return gemReferring(any(templates), any(basics));
    });
    fs::create_directories(root / "editor");
    std::ofstream(complete) << "done\n";
}

void makeRealisticPanelTree(const fs::path& root, std::size_t names, std::uint64_t seed) {
    const fs::path complete = root / ("complete-realistic-" + std::to_string(seed));
    if (fs::exists(complete))
        return;
    fs::remove_all(root);
    const fs::path modules = root / "Modules";
    const std::tuple<fs::path, std::string_view, std::string> folders[] = {
        {modules / "Equip" / "Templates", "template", typicalTemplate()},
        {modules / "Equip" / "Entry" / "Basic", "basic", typicalEntry()},
        {modules / "Equip" / "Entry" / "Random", "random", typicalEntry()},
        {modules / "Equip" / "Gems", "gem", typicalGem()},
    };
    for (const auto& [folder, kind, text] : folders) {
        writeNamed(folder, realisticNames(names, kind, seed++),
                   [&text](const std::string&) { return text; });
        writeFile(folder / "typical.yml", text);
    }
    writeFiles(modules / "Equip" / "Equips", "equipment", 3, typicalEquipment("e"));
    writeFiles(modules / "Occupation" / "Occupation", "class", 3, "name: c\n");
    fs::create_directories(root / "editor");
    std::ofstream(complete) << "done\n";
}

} // namespace kestrune::bench
