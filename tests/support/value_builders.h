#pragma once

// Short ways to build YAML values in tests. Header only: for test programs
// that link the yaml layer.
#include "yaml_value.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kestrune::testing {

inline yaml::Value str(std::string text) {
    return yaml::Value::string(std::move(text));
}

inline yaml::Value seq(std::initializer_list<yaml::Value> items) {
    return yaml::Value::sequence(std::vector<yaml::Value>(items));
}

inline yaml::Value map(std::initializer_list<std::pair<std::string, yaml::Value>> entries) {
    std::vector<yaml::Value::Entry> built;
    for (const auto& [key, value] : entries)
        built.emplace_back(yaml::Value::string(key), value);
    return yaml::Value::mapping(std::move(built));
}

} // namespace kestrune::testing
