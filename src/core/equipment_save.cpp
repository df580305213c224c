#include "equipment_save.h"

#include "yaml_writer.h"

namespace kestrune {

EquipmentSave saveEquipment(const EquipmentFormTexts& form, const ContentCatalogue& catalogue) {
    EquipmentSave save{EquipmentSave::Result::BadName, {}, {}, {}};
    if (const auto problem = checkFileName(form.mainFile)) {
        save.nameProblem = problem;
        return save;
    }
    save.file = catalogue.equipmentFile(form.mainFile);
    const std::string content = yaml::writeRecord(equipmentRecord(form));
    if (auto written = platform::writeFileAtomically(save.file, content); !written) {
        save.result = EquipmentSave::Result::WriteFailed;
        save.writeError = written.error();
        return save;
    }
    save.result = catalogue.listsEquipment(form.mainFile) ? EquipmentSave::Result::Overwritten
                                                          : EquipmentSave::Result::Created;
    return save;
}

} // namespace kestrune
