#include "child_process.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune::bench {

FirstPaint timeToFirstPaint(const std::filesystem::path& program,
                            const std::filesystem::path& folder, const Screen& screen) {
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
        if (screen.core >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(screen.core, &one);
            if (::sched_setaffinity(0, sizeof one, &one) != 0)
                std::_Exit(127);
        }
        ::setenv("QT_QPA_PLATFORM", screen.platform.c_str(), 1);
        if (!screen.display.empty())
            ::setenv("DISPLAY", screen.display.c_str(), 1);
        if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
            // Qt wants a folder of the user's own.
            const std::string runtime = "/tmp/kestrune-bench-runtime-" + std::to_string(::getuid());
            ::mkdir(runtime.c_str(), 0700);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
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

VirtualDisplay::VirtualDisplay() {
    if (::access("/usr/bin/Xvfb", X_OK) != 0)
        return;
    for (int number = 90 + ::getpid() % 100; number < 400 && server_ < 0; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (::access(socket.c_str(), F_OK) == 0)
            continue; // another server's
        display_ = std::string(":").append(std::to_string(number));
        const pid_t child = ::fork();
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        for (int wait = 0; wait < 100; ++wait) {
            if (::access(socket.c_str(), F_OK) == 0) {
                server_ = child;
                break;
            }
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child)
                break; // it did not start on this number
            ::usleep(50000);
        }
        if (server_ < 0)
            ::kill(child, SIGTERM);
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
}

} // namespace kestrune::bench
