#include "equipment_save.h"

#include "path_text.h"
#include "yaml_writer.h"

#include <algorithm>

namespace kestrune {

std::filesystem::path equipmentFile(const ContentCatalogue& catalogue, std::string_view mainFile) {
    return catalogue.l1 / pathFromUtf8(std::string(mainFile) + ".yml");
}

EquipmentSave saveEquipment(const EquipmentFormTexts& form, const ContentCatalogue& catalogue) {
    EquipmentSave save{EquipmentSave::Result::BadName, {}, {}, {}};
    if (const auto problem = checkFileName(form.mainFile)) {
        save.nameProblem = problem;
        return save;
    }
    save.file = equipmentFile(catalogue, form.mainFile);
    const std::string content = yaml::writeRecord(equipmentRecord(form));
    if (auto written = platform::writeFileAtomically(save.file, content); !written) {
        save.result = EquipmentSave::Result::WriteFailed;
        save.writeError = written.error();
        return save;
    }
    const bool listed =
        std::find(catalogue.ll3.begin(), catalogue.ll3.end(), form.mainFile) != catalogue.ll3.end();
    save.result = listed ? EquipmentSave::Result::Overwritten : EquipmentSave::Result::Created;
    return save;
}

} // namespace kestrune
