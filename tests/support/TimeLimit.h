#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace testsupport
{
/** Runs work on a thread of its own and waits at most the limit for it. Work that is still
    running then can never be stopped from outside, so the test program ends right there with
    a message naming what hung (the test fails instead of hanging the whole run). */
inline void finishWithin (std::chrono::seconds limit, const char* what, std::function<void()> work)
{
    struct Shared
    {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
    };

    auto shared = std::make_shared<Shared>();

    std::thread ([shared, work = std::move (work)]
    {
        work();
        const std::lock_guard<std::mutex> guard (shared->lock);
        shared->done = true;
        shared->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> guard (shared->lock);

    if (! shared->finished.wait_for (guard, limit, [&] { return shared->done; }))
    {
        std::fprintf (stderr, "\nFAILED: %s did not finish within %lld s\n", what, (long long) limit.count());
        std::fflush (stderr);
        std::_Exit (1);
    }
}
} // namespace testsupport
