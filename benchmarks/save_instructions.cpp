// A panel's save changing one value, in place or written whole, a few
// times, with callgrind collecting only while they run:
//   valgrind --tool=callgrind --collect-atstart=no save_instructions
//       CONTENT-ROOT template|entry|gem in-place|whole
// The content tree holds a typical file of the kind. The bench
// divides the instructions counted by kSaves (printed first).
#include "choice_box.h"
#include "content_catalogue.h"
#include "counted_calls.h"
#include "editor_tabs.h"
#include "name_models.h"
#include "panel_saves.h"
#include "record_form.h"
#include "record_panel.h"

#include <QApplication>
#include <QWidget>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using namespace kestrune;

constexpr int kSaves = 4; // even: each side ends where it began

// The bench's editors, as it names them, in the tab table's order.
const EditorTab* tabOf(std::string_view editor) {
    const std::string_view editors[] = {"template", "entry", "gem"};
    for (std::size_t at = 0; at < std::size(editors); ++at)
        if (editors[at] == editor)
            return &editorTabs()[at + 1];
    return nullptr;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string editor = argv[2];
    const bool inPlace = std::string_view(argv[3]) == "in-place";
    const EditorTab* tab = tabOf(editor);
    if (tab == nullptr)
        return 2;
    ContentCatalogue catalogue = buildCatalogueAt(argv[1]);
    QWidget window;
    ui::PanelLists lists(catalogue, &window);
    bench::SilentNotifier notifier;
    ui::RecordPanel panel(*tab, catalogue, lists, notifier, &window);
    panel.equip();
    panel.form()->fileBox()->setEditText(QStringLiteral("typical"));
    panel.reador1();
    const QString field = bench::changedField(editor);
    if (!bench::hasChangedField(panel, field))
        return 2;
    bench::WholeSaves whole(field);
    const auto once = [&] {
        if (inPlace)
            bench::saveInPlace(panel, field);
        else
            whole.save(panel);
    };
    // What first saves pay once (both copies made, the allocator's first
    // pages) is not counted.
    return bench::countCalls(2, kSaves, once);
}
