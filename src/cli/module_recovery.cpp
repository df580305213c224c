#include "module_recovery.h"

#include "change_words.h"
#include "module_change.h"

namespace kestrune::cli {

void recoverModule(const std::filesystem::path& root, std::ostream& errors) {
    const std::string notice = messages::recoveryNotice(recoverChange(root));
    if (!notice.empty())
        errors << "kestrune: " << notice << '\n';
}

} // namespace kestrune::cli
