#pragma once

#include "content_catalogue.h"
#include "form_texts.h"
#include "module_check.h"
#include "name_index.h"
#include "record_session.h"

#include <cstddef>
#include <optional>
#include <vector>

// The check's findings for the file a panel shows, as the form stands: what
// the file held when loaded, less what the user has since changed, and what
// the changed widgets hold now.
namespace kestrune {

// What the check finds in the file `session` loaded (none for a new file).
std::vector<Finding> loadedFindings(const RecordSession& session, const ContentCatalogue& catalogue,
                                    const NameLookup& index);

// `loaded` as the form's texts stand: a finding about a widget the user
// changed goes, the references those widgets hold now are looked up, and a
// form of a kind that keeps every key with nothing in it is an empty record.
std::vector<Finding> formFindings(const RecordSession& session, const FormTexts& texts,
                                  const std::vector<Finding>& loaded, const NameLookup& index);

// The row of the kind's table whose widget a finding is about: the field of
// its key (or of the key a rewriting save renames), else, in a kind that
// keeps every key, its other-keys box for a key without a widget.
std::optional<std::size_t> fieldOf(const RecordKind& kind, const Finding& finding);
// The same for a value's path in a file ("entry.basic", "introduce[2]").
std::optional<std::size_t> fieldOfKey(const RecordKind& kind, std::string_view path);

} // namespace kestrune
