#include "resource_limits.h"

#ifndef _WIN32

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace kestrune::testing {

namespace {

int lowestFreeDescriptor() {
    const int lowest = ::open("/dev/null", O_RDONLY);
    if (lowest < 0)
        throw std::runtime_error("cannot open /dev/null");
    ::close(lowest);
    return lowest;
}

} // namespace

ScopedLimit::ScopedLimit(int resource, rlim_t current) : resource_(resource) {
    if (::getrlimit(resource_, &saved_) != 0)
        throw std::runtime_error("cannot read a resource limit");
    rlimit limited = saved_;
    limited.rlim_cur = current;
    if (::setrlimit(resource_, &limited) != 0)
        throw std::runtime_error("cannot set a resource limit");
}

ScopedLimit::~ScopedLimit() {
    ::setrlimit(resource_, &saved_);
}

ScopedNoFreeDescriptors::ScopedNoFreeDescriptors()
    : ScopedLimit(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFreeDescriptor())) {}

} // namespace kestrune::testing

#endif
