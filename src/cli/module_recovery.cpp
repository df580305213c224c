#include "module_recovery.h"

#include "module_change.h"
#include "user_messages.h"

namespace kestrune::cli {

void recoverModule(const std::filesystem::path& root, std::ostream& errors) {
    const std::string notice = messages::recoveryNotice(recoverChange(root));
    if (!notice.empty())
        errors << "kestrune: " << notice << '\n';
}

} // namespace kestrune::cli
