#include "child_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::bench {

FirstPaint timeToFirstPaint(const std::filesystem::path& program,
                            const std::filesystem::path& folder) {
    int output[2];
    if (::pipe(output) != 0)
        throw std::runtime_error("pipe");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        if (::chdir(folder.c_str()) != 0)
            std::_Exit(127);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
            ::setenv("XDG_RUNTIME_DIR", "/tmp", 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(output[1]);
    FILE* lines = ::fdopen(output[0], "r");
    long peak = 0;
    const bool painted = std::fscanf(lines, "painted %ld", &peak) == 1;
    const auto finished = std::chrono::steady_clock::now();
    std::fclose(lines);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!painted)
        throw std::runtime_error("no first paint from " + program.string());
    return {std::chrono::duration<double>(finished - started).count(), peak};
}

} // namespace kestrune::bench
