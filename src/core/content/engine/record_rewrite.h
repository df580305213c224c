#pragma once

#include "form_texts.h"
#include "yaml_value.h"

// A step of the engine: the save of a kind that rewrites the record from its
// form (the equipment).
namespace kestrune {

// The record a form gives: the kind's keys in their order, each with its
// widget's text as the table says, or with its fixed value.
yaml::Value recordFromForm(const FormTexts& form);

} // namespace kestrune
