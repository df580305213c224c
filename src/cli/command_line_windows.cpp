#include "command_line.h"

#include <iostream>
#include <streambuf>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose declarations it takes.
#include <shellapi.h>

namespace kestrune::cli {

namespace {

std::string narrow(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

// Writes UTF-8 to a console as UTF-16. A character cut between two writes
// waits for its last bytes.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        pending_ += traits_type::to_char_type(c);
        if (pending_.size() >= 4096 && sync() != 0)
            return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        if (pending_.size() >= 4096 && sync() != 0)
            return 0;
        return count;
    }
    int sync() override {
        // The whole characters; the bytes of one still incomplete stay.
        std::size_t whole = pending_.size();
        for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
            const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
            if ((byte & 0xC0) == 0x80)
                continue;
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back)
                whole = pending_.size() - back;
            break;
        }
        if (whole == 0)
            return 0;
        const int wide =
            ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring text(static_cast<std::size_t>(wide), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), text.data(),
                              wide);
        std::wstring_view rest = text;
        while (!rest.empty()) {
            DWORD written = 0;
            if (!::WriteConsoleW(console_, rest.data(), static_cast<DWORD>(rest.size()), &written,
                                 nullptr) ||
                written == 0)
                return -1;
            rest.remove_prefix(written);
        }
        pending_.erase(0, whole);
        return 0;
    }

private:
    HANDLE console_;
    std::string pending_;
};

// The stream's buffer, when its handle is a console, goes to the console.
void toConsole(std::ostream& stream, DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !::GetConsoleMode(handle, &mode))
        return;
    stream.flush();
    stream.rdbuf(new ConsoleBuffer(handle)); // lives as long as the process
}

} // namespace

std::vector<std::string> programArguments(int argc, char* argv[]) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return {argv, argv + argc};
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void useConsoleText() {
    toConsole(std::cout, STD_OUTPUT_HANDLE);
    toConsole(std::cerr, STD_ERROR_HANDLE);
}

} // namespace kestrune::cli
