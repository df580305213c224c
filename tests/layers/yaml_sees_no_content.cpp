// Must not build: the YAML layer knows nothing of records.
#include "record_kind.h"
