#pragma once

#include "content_folders.h"
#include "value_text.h"
#include "yaml_value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A kind of record (equipment, template, entry, gem) is a table: its folder,
// its keys, and one row per widget of its form saying where the widget
// stands, what it shows, which key it reads and writes, and how. The load and
// save engines and the form are driven by these tables alone.
namespace kestrune {

enum class WidgetType : std::uint8_t {
    LineField,      // a single-line field
    ChoiceBox,      // an editable drop-down box
    DescriptionBox, // the equipment's description box
    LinesBox,       // a multi-line box holding a sequence, one element per line
    OtherKeys,      // a YAML box holding the keys of the file that the table does not name
    FileBox,        // the drop-down box naming the file: picking loads
    WriteButton,    // "新建/覆盖"
};

// Where a drop-down box takes its choices from.
struct Choices {
    enum class From : std::uint8_t { Nothing, Flags, Names };
    From from = From::Nothing;
    ListId list = ListId::Equipment;
};
// The choices of the flag boxes: "true" and "false".
const std::vector<std::string>& flagChoices();

inline constexpr Choices kNoChoices{};
inline constexpr Choices kFlagChoices{Choices::From::Flags};
constexpr Choices namesOf(ListId list) {
    return {Choices::From::Names, list};
}

// A grid cell with outer padding (pixels on each side) and internal padding
// (which enlarges the widget itself), written cell(row, column).span(rows,
// columns).pad(x, y).innerPad(y), each part after the cell where it is not
// the default.
struct Placement {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int padX = 0;
    int padY = 0;
    int innerPadY = 0;

    constexpr Placement span(int rows, int columns) const {
        Placement spanned = *this;
        spanned.rowSpan = rows;
        spanned.columnSpan = columns;
        return spanned;
    }
    constexpr Placement pad(int x, int y) const {
        Placement padded = *this;
        padded.padX = x;
        padded.padY = y;
        return padded;
    }
    constexpr Placement innerPad(int y) const {
        Placement padded = *this;
        padded.innerPadY = y;
        return padded;
    }
};
constexpr Placement cell(int row, int column) {
    return {row, column};
}

// Beyond its text form, what a loaded value must be.
enum class Match : std::uint8_t {
    None,
    Flag,       // after lower-casing, one of the choices; the box picks it
    ListedName, // a string equal to one of the choices; the box picks the first such
};

// What a new file starts with in a widget: a text (equipment), the box's
// first choice (equipment), or a value, written as YAML (the other kinds).
struct DefaultValue {
    enum class From : std::uint8_t { Nothing, Text, FirstChoice, Yaml };
    From from = From::Nothing;
    std::string_view text;
};
constexpr DefaultValue defaultText(std::string_view text) {
    return {DefaultValue::From::Text, text};
}
constexpr DefaultValue defaultYaml(std::string_view text) {
    return {DefaultValue::From::Yaml, text};
}
inline constexpr DefaultValue kFirstChoice{DefaultValue::From::FirstChoice, {}};

// How a widget's text goes into the record.
enum class Written : std::uint8_t {
    Nothing,          // the widget writes no key
    String,           // the text, unchanged, as a string
    DescriptionLines, // the description's lines, as a sequence of strings
};

// A multi-line box's size, in average characters and lines.
struct BoxSize {
    int characters = 0;
    int lines = 0;
};

// Where a field's label and widget stand, and how large a box is: the form's
// layout, apart from what the field means.
struct FieldLayout {
    Placement labelAt = {};
    Placement at = {};
    BoxSize size = {};
};

// The columns of a kind that fills its form in the table's order and
// rewrites the record from the form (the equipment). The kinds that keep
// every key have none.
struct InOrderColumns {
    std::string_view preferredKey = {}; // read instead of the key when the file has it
    bool optional = false;              // a file without the key leaves the widget as it is
    TextForm textForm = TextForm::Field;
    Match match = Match::None;
    int loadStep = 0;    // its place in the load's order, from 1; 0: not loaded
    int defaultStep = 0; // its place in filling a new file's defaults, from 1
    Written written = Written::Nothing;
};
inline constexpr InOrderColumns kNoInOrderColumns{};

struct FieldSpec {
    std::string_view widget = {}; // its object name: "inp1", "cbb7"
    WidgetType type = WidgetType::LineField;
    std::string_view label = {}; // "装备名称:"; the button's text for the button
    FieldLayout layout = {};
    // What it means: its choices, the key it reads and writes, what a new
    // file starts with.
    Choices choices = kNoChoices;
    std::string_view key = {}; // dotted path it reads and writes: "gem.driller"
    DefaultValue defaultValue = {};
    std::optional<InOrderColumns> inOrder = std::nullopt;

    // The in-order columns, their defaults for a field that has none.
    constexpr const InOrderColumns& inOrderColumns() const {
        return inOrder ? *inOrder : kNoInOrderColumns;
    }
};

// A key the form does not show, with the value every save writes.
struct FixedValue {
    std::string_view key;
    yaml::ValueKind kind; // a Sequence is the empty sequence
    std::string_view text;
};

// How an editor fills its form from a file.
enum class LoadMode : std::uint8_t {
    EveryKey,    // each key in the widget that fits it, or as YAML where none does
    StopAtFirst, // the widgets in the table's load order, up to the first value that cannot be
                 // shown; what was filled stays (equipment)
};

// How a save treats the file it replaces.
enum class SaveMode : std::uint8_t {
    Rewrite, // the record's keys only, from the form and the fixed values (equipment)
    Keep,    // every key of the file: the table's as the form shows them, the others as they were
};

// How a form lines up its widgets in their cells.
enum class FormAlignment : std::uint8_t {
    Centred, // labels and widgets centred (equipment)
    Left,    // at the left, a multi-line box's label at its top
};

struct RecordKind {
    std::string_view name; // "equipment": also the form's object name, "equipmentForm"
    ListId list;           // its folder, and the file box's choices
    std::span<const std::string_view> keys;
    std::span<const FieldSpec> fields; // in the order they are created: the focus order
    std::span<const FixedValue> fixedValues = {};
    LoadMode load = LoadMode::EveryKey;
    SaveMode save = SaveMode::Keep;
    // What its panel does, each on its own. It asks before unsaved changes
    // go, before it overwrites a file that it did not load or that changed on
    // disk since, and before it creates a missing folder.
    bool asks = true;
    // Choosing its tab builds a fresh form: nothing stays from one visit to
    // the next.
    bool freshFormOnEachVisit = false;
    // The panel follows the file it shows: the file box names it (or keeps
    // the name typed), keys the file lacks are marked, a line says when the
    // file or its folder is gone, and a save shows the file as written.
    bool followsFile = true;
    // A line under the form says how many files name the one shown.
    bool showsUsedBy = true;
    // F2 renames the file shown, and every file that names it.
    bool renamable = true;
    FormAlignment alignment = FormAlignment::Left;
    // A saved new file joins the lists at once; else at the next start.
    bool listGrows = true;
    std::string_view category = {}; // where one panel edits several kinds: its choice text

    std::size_t fileBox() const; // the index of the file box
};

} // namespace kestrune
