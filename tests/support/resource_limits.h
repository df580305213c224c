#pragma once

// Limits of the process that make writes fail for every user, root included,
// set for the lifetime of an object. POSIX only.
#ifndef _WIN32

#include <sys/resource.h>

namespace kestrune::testing {

class ScopedLimit {
public:
    ScopedLimit(int resource, rlim_t current);
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;
    ~ScopedLimit();

private:
    int resource_;
    rlimit saved_{};
};

// Files cannot grow past `bytes`: a write beyond fails with EFBIG (once the
// process ignores SIGXFSZ, as platform::prepareProcess() arranges).
class ScopedFileSizeLimit : public ScopedLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) : ScopedLimit(RLIMIT_FSIZE, bytes) {}
};

// No file descriptor from the lowest free one up can be opened.
class ScopedNoFreeDescriptors : public ScopedLimit {
public:
    ScopedNoFreeDescriptors();
};

} // namespace kestrune::testing

#endif
