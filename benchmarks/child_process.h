#pragma once

#include <filesystem>
#include <string>

namespace kestrune::bench {

struct FirstPaint {
    double seconds;    // from just before the start to the "painted" line
    long peakMemoryKb; // the child's maximum resident set size
};

// Where the child draws: Qt's offscreen platform, or an X display; and on
// which core it runs, if on one alone.
struct Screen {
    std::string platform = "offscreen"; // or "xcb"
    std::string display;                // ":N" for xcb
    int core = -1;                      // the one core the child may use; -1: any
};

// Starts `program` in `folder` on `screen` and waits for its "painted" line.
FirstPaint timeToFirstPaint(const std::filesystem::path& program,
                            const std::filesystem::path& folder, const Screen& screen = {});

// An X server of its own (Xvfb), for as long as the object lives; `started()`
// is false where Xvfb is not installed.
class VirtualDisplay {
public:
    VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    bool started() const { return server_ > 0; }
    Screen screen() const { return {"xcb", display_}; }

private:
    int server_ = -1;
    std::string display_;
};

} // namespace kestrune::bench
