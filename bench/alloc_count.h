// SPDX-License-Identifier: MIT
// Heap allocation counting for the benchmarks: the benchmark binary replaces
// the global operator new and the C allocator with counting versions.
#pragma once

namespace AllocCount {

struct Counts
{
    long blocks = 0;   // every malloc, calloc and realloc, whoever calls it
    long news = 0;     // the C++ operator new calls among them
};

// Counts the allocations made by fn, on this thread and any other.
template <typename Fn> Counts during(Fn &&fn);

void start();
Counts stop();

template <typename Fn> Counts during(Fn &&fn)
{
    start();
    fn();
    return stop();
}

}   // namespace AllocCount
