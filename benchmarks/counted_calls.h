#pragma once

// valgrind's header, where it is installed; the programs that include this
// run only under valgrind.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <cstdio>

namespace kestrune::bench {

// For a program that callgrind runs with --collect-atstart=no: calls `once`
// `uncounted` times (what first calls pay once), then `counted` times with
// callgrind collecting, and prints `counted`, by which the bench divides the
// instructions counted.
template <typename Call> int countCalls(int uncounted, int counted, Call once) {
    for (int call = 0; call < uncounted; ++call)
        once();
    CALLGRIND_TOGGLE_COLLECT;
    for (int call = 0; call < counted; ++call)
        once();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("%d\n", counted);
    return 0;
}

} // namespace kestrune::bench
