#include "standard_output.h"

namespace kestrune::cli {

bool outputComplete(std::ostream& out, std::ostream& errors) {
    if (out.flush())
        return true;
    errors << "标准输出: 未成功写入，输出不完整\n" << std::flush;
    return false;
}

} // namespace kestrune::cli
