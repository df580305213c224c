#pragma once

#include "record.h"

#include <string>
#include <string_view>

namespace kestrune {

// The texts of the equipment form, as the user left them.
struct EquipmentFormTexts {
    std::string mainFile;             // cbb1: the file name without ".yml"
    std::string name;                 // inp1
    std::string type;                 // inp2
    std::string equipType;            // inp4
    std::string needLevel;            // inp5
    std::string needClass;            // cbb7
    std::string reset;                // cbb2
    std::string streng;               // cbb3
    std::string driller;              // cbb4
    std::string templateName;         // cbb5
    std::string templateNotAppraisal; // cbb6
    std::string basic;                // cbb8
    std::string random;               // cbb9
    std::string description;          // text1
};

// The description's lines (`introduce1`): the text split at line breaks,
// each piece without leading and trailing white space, empty pieces dropped.
StringList descriptionLines(std::string_view description);

// The equipment record (`equipw` paired with `wlist1`): every form value as a
// string, and the fixed values of the keys the form does not show.
Record equipmentRecord(const EquipmentFormTexts& form);

} // namespace kestrune
