// SPDX-License-Identifier: MIT
// Counting allocator for the benchmark binary. The C allocator is interposed
// so that Qt's own containers (QString and QImage allocate with malloc) are
// counted as well as operator new; both forward to glibc's allocator.
#include "alloc_count.h"

#include <atomic>
#include <cstddef>
#include <new>

extern "C" {
// These glibc entry points bypass the replacements below; calling malloc from inside malloc would
// recurse without end.
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void __libc_free(void *block);
}

namespace {

// Constant-initialized, so allocations made before main already find valid counters.
std::atomic<bool> counting{false};
std::atomic<long> blocks{0};
std::atomic<long> news{0};

void countBlock()
{
    if (counting.load(std::memory_order_relaxed))
        blocks.fetch_add(1, std::memory_order_relaxed);
}

// Takes its memory from __libc_malloc rather than malloc, so one new adds one to news and one to
// blocks, not two to blocks.
void *newBlock(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        news.fetch_add(1, std::memory_order_relaxed);
    countBlock();
    // A zero-byte new must still yield a non-null pointer, hence at least one byte is requested.
    if (void *block = __libc_malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

}   // namespace

extern "C" void *malloc(std::size_t size)
{
    countBlock();
    return __libc_malloc(size);
}

extern "C" void *calloc(std::size_t count, std::size_t size)
{
    countBlock();
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *block, std::size_t size)
{
    // Counted per call, before the outcome is known: growing, shrinking and failed calls each add
    // one.
    countBlock();
    return __libc_realloc(block, size);
}

extern "C" void free(void *block)
{
    __libc_free(block);
}

void *operator new(std::size_t size)
{
    return newBlock(size);
}
void *operator new[](std::size_t size)
{
    return newBlock(size);
}
// Turns the bad_alloc from newBlock into a null result; the failed request stays counted.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return newBlock(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void *block) noexcept
{
    __libc_free(block);
}
void operator delete[](void *block) noexcept
{
    __libc_free(block);
}
// The size is not needed, since glibc finds it from the block itself.
void operator delete(void *block, std::size_t) noexcept
{
    __libc_free(block);
}
void operator delete[](void *block, std::size_t) noexcept
{
    __libc_free(block);
}
void operator delete(void *block, const std::nothrow_t &) noexcept
{
    __libc_free(block);
}
void operator delete[](void *block, const std::nothrow_t &) noexcept
{
    __libc_free(block);
}

namespace AllocCount {

void start()
{
    // Both counters are zeroed before counting is switched on, so no counted block is wiped.
    blocks = 0;
    news = 0;
    counting = true;
}

Counts stop()
{
    counting = false;
    return Counts{blocks.load(), news.load()};
}

}   // namespace AllocCount
