/*
 * Replaces the global operator new and delete forms, and on glibc builds without sanitizers the
 * malloc family, so that each allocation passes through noteAllocation before it reaches the C
 * allocator. A thread-local flag decides whether a call counts, and CountingScope resets the
 * shared atomic total and raises that flag for its own lifetime. The first test shows that the
 * counter can see allocations at all. The second prepares a processor and then wraps each
 * processBlock call in a scope, after changing parameters, tempo, transport and block length
 * outside it, and expects the summed count to stay at zero.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every heap allocation made on the counting thread while it counts: the global
// operator new (all forms) and, outside sanitizer builds (whose runtimes own the allocator),
// malloc itself. Other threads of the process (the newsfeed thread, timers) allocate as they
// please and are not the audio path's doing. This file replaces those functions for the whole
// engine test program.

namespace
{
thread_local bool counting = false;   // constant-initialised: safe to read inside malloc
std::atomic<long> allocations { 0 };

void noteAllocation() noexcept
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (std::size_t size)
{
    noteAllocation();
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    // posix_memalign needs an alignment that is a multiple of the pointer size, so a request for 4
    // becomes 8 on a 64-bit build. A zero size asks for one alignment's worth, so a distinct
    // pointer still comes back.
    const auto a = std::max ((std::size_t) alignment, sizeof (void*));
    void* p = nullptr;
    if (posix_memalign (&p, a, size == 0 ? a : size) != 0)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Every delete form hands the pointer to free, which accepts memory from both allocate (malloc)
// and allocateAligned (posix_memalign).
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
 // Defined only when malloc itself is replaced, so that the first test can expect one more counted
 // call.
 #define LUNAPORT_COUNTS_MALLOC 1
extern "C"
{
// The glibc entry points behind malloc. Calling them instead of malloc keeps the replacements
// below from recursing into themselves.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

// In this build the std::malloc call inside allocate also lands here, so one operator new on the
// counting thread adds two to the count. Only a zero total is asserted, so counting twice changes
// no result.
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}
void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}
void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}
void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
// The return value follows posix_memalign's convention of 0 or an error number rather than setting
// errno.
int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
}
#endif

using namespace enginetest;
using namespace ParamIndex;

namespace
{
// Create it after any setup so that only what follows is counted. The total is shared, but the
// flag is per thread, so allocations by other threads during the scope are not counted.
struct CountingScope
{
    CountingScope()
    {
        allocations = 0;
        counting = true;
    }
    ~CountingScope() { counting = false; }
};
} // namespace

TEST (Allocation, CounterSeesAllocations)
{
    // The counter itself must be able to fail.
    long seen = 0;
    {
        CountingScope scope;
        auto* p = new std::vector<float> (100);
        delete p;
#if LUNAPORT_COUNTS_MALLOC
        void* raw = std::malloc (64);
        std::free (raw);
#endif
        seen = allocations.load();
    }
#if LUNAPORT_COUNTS_MALLOC
    // new std::vector<float>(100) makes two operator new calls, one for the object and one for its
    // floats, and the raw malloc adds a third. Three is therefore a floor, whether or not the
    // malloc calls made inside allocate are counted as well.
    EXPECT_GE (seen, 3);
#else
    EXPECT_GE (seen, 2);
#endif
}

TEST (Allocation, ProcessBlockNeverAllocatesOncePrepared)
{
    auto processor = makeProcessor();
    TestPlayHead playHead;
    processor->setPlayHead (&playHead);
    setParameter (*processor, kEREVMODE, 1.0f);
    setParameter (*processor, kDUCK, 0.5f);
    setParameter (*processor, kAGE, 0.5f);
    setParameter (*processor, kSYNC, 1.0f);
    processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 2000);
    juce::MidiBuffer midi;
    const auto input = noise (2000, 3, 0.5f);

    // Each step: what changes before the block (outside the count), then the block length.
    struct Step
    {
        int parameter;
        float value;
        double bpm;
        bool playing;
        int length;
    };
    const Step steps[] = {
        { -1, 0.0f, 120.0, false, 512 },
        { kHQ, 1.0f, 120.0, false, 512 },   // HQ on: prepared again inside the callback
        { -1, 0.0f, 121.0, true, 512 },     // tempo change and transport start
        { kMIX, 0.3f, 121.0, true, 1500 },  // longer than prepared
        { -1, 0.0f, 121.0, true, 0 },
        { kHQ, 0.0f, 90.0, true, 100 },     // HQ off
        { kDELPROG, 1.0f, 90.0, false, 512 },
        { kHQ, 1.0f, 90.0, false, 37 },
        { kSYNC, 0.0f, 90.0, true, 512 },
    };

    long total = 0;
    for (const auto& step : steps)
    {
        if (step.parameter >= 0)
            setParameter (*processor, step.parameter, step.value);
        playHead.bpm = step.bpm;
        playHead.playing = step.playing;
        // avoidReallocating keeps the capacity, so a step from 1500 samples down to 0 and back
        // does not free and regrow the buffer. The resize falls before the scope in any case.
        buffer.setSize (2, step.length, false, false, true);
        for (int channel = 0; channel < 2; ++channel)
            if (step.length > 0)
                buffer.copyFrom (channel, 0, input.data(), step.length);

        // Declared after the step's setup, so parameter writes and buffer copies stay outside the
        // count. The scope ends with each iteration.
        CountingScope scope;
        processor->processBlock (buffer, midi);
        total += allocations.load();
    }

    EXPECT_EQ (total, 0);
    // Confirms that the HQ steps took effect, so the re-preparation inside the callback was part
    // of what was counted.
    EXPECT_TRUE (processor->hqActive);
    EXPECT_GT (processor->getLatencySamples(), 0);
}
