// Must not build: the base layer lies below the YAML layer.
#include "yaml_value.h"
