#pragma once

#include "yaml_source.h"
#include "yaml_value.h"

#include <optional>
#include <string>

namespace kestrune::yaml {

// A scalar's text for the place of one that was written in `style`, on one
// line: in that style where it can hold the value (plain stays plain, quoted
// stays quoted with the same quote), else plain, in single or in double
// quotes as the writer chooses. Inside a flow collection a plain scalar holds
// none of its indicators. Nothing for a collection or a text that is not UTF-8.
std::optional<std::string> styledScalar(const Value& value, SourceNode::Style style, bool inFlow);

} // namespace kestrune::yaml
