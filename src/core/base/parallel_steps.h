#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kestrune {

// Runs `step(i)` for every i below `count` on up to `threads` threads, the
// calling one among them, until a step returns false: after that no further
// step begins. Returns, for each i, whether its step ran and succeeded.
// Without room for another thread, those there are do the rest.
template <class Step>
std::vector<unsigned char> runSteps(std::size_t count, std::size_t threads, Step step) {
    std::vector<unsigned char> done(count, 0); // not vector<bool>: each is set by one thread
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        for (std::size_t i; !stopped.load(std::memory_order_relaxed) &&
                            (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            if (step(i))
                done[i] = 1;
            else
                stopped.store(true, std::memory_order_relaxed);
        }
    };
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < std::min(count, threads); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::exception&) {
            break;
        }
    }
    work();
    helpers.clear(); // joins them
    return done;
}

} // namespace kestrune
