#include "system_errors.h"

namespace kestrune::messages {

namespace {

std::string_view inWords(platform::ErrorMeaning meaning) {
    using platform::ErrorMeaning;
    switch (meaning) {
    case ErrorMeaning::NoPermission:
        return "没有权限";
    case ErrorMeaning::DiskFull:
        return "磁盘已满";
    case ErrorMeaning::ReadOnlyFileSystem:
        return "文件系统是只读的";
    case ErrorMeaning::NameTooLong:
        return "文件名或路径太长";
    case ErrorMeaning::NotFound:
        return "找不到文件或文件夹";
    case ErrorMeaning::IsAFolder:
        return "这是一个文件夹";
    case ErrorMeaning::NotAFolder:
        return "路径中有一项不是文件夹";
    case ErrorMeaning::TooManyLinkLevels:
        return "符号链接的层数过多";
    case ErrorMeaning::TooManyLinks:
        return "硬链接过多";
    case ErrorMeaning::InUse:
        return "文件正被另一个程序使用";
    case ErrorMeaning::Other:
        break;
    }
    return {};
}

} // namespace

std::string systemError(const std::error_code& code, std::string_view systemText) {
    const std::string_view words = inWords(platform::meaningOf(code));
    if (words.empty())
        return std::string(systemText);
    if (systemText.empty())
        return std::string(words);
    return std::string(words) + "（" + std::string(systemText) + "）";
}

std::string systemError(const platform::FileError& error) {
    return systemError(error.code, error.reason);
}

} // namespace kestrune::messages
