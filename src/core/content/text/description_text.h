#pragma once

#include <string>
#include <string_view>
#include <vector>

// The equipment description box and the "introduce" lines, both ways.
namespace kestrune {

// The description's lines (`introduce1`): the text split at line breaks,
// each piece without leading and trailing white space, empty pieces dropped.
std::vector<std::string> descriptionLines(std::string_view description);

// The description box after inserting each element followed by a line break
// at the start of line k, k = 1, 2, ...: an element that holds a line break
// moves the next element between its lines.
std::string descriptionText(const std::vector<std::string>& elements);

} // namespace kestrune
