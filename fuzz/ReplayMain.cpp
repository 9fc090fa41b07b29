// Replays inputs through a fuzz target without libFuzzer: every file named on the command line,
// and every file inside a named folder (sorted by name), goes through LLVMFuzzerTestOneInput in
// turn. An input that runs longer than the time limit (-timeout=<seconds>, 10 by default) ends
// the program like a crash; the tests use this to replay the committed corpora.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv) __attribute__ ((weak));

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<fs::path> inputsOf (const std::vector<std::string>& arguments)
{
    std::vector<fs::path> inputs;

    for (const auto& argument : arguments)
    {
        if (fs::is_directory (argument))
        {
            std::vector<fs::path> files;

            for (const auto& entry : fs::directory_iterator (argument))
                if (entry.is_regular_file())
                    files.push_back (entry.path());

            std::sort (files.begin(), files.end());
            inputs.insert (inputs.end(), files.begin(), files.end());
        }
        else if (fs::is_regular_file (argument))
        {
            inputs.emplace_back (argument);
        }
        else
        {
            std::fprintf (stderr, "no such file or folder: %s\n", argument.c_str());
            std::exit (2);
        }
    }

    return inputs;
}

/** Aborts the program when one input runs past the limit. */
class Watchdog
{
public:
    explicit Watchdog (int limitSeconds) : limit (limitSeconds)
    {
        thread = std::thread ([this] { watch(); });
    }

    ~Watchdog()
    {
        finished.store (true);
        thread.join();
    }

    void arm (const std::string& name)
    {
        {
            const std::lock_guard<std::mutex> lock (nameLock);
            current = name;
        }

        startTicks.store (Clock::now().time_since_epoch().count());
    }

    void disarm() { startTicks.store (idle); }

private:
    static constexpr Clock::rep idle = -1;

    void watch()
    {
        while (! finished.load())
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            const auto start = startTicks.load();

            if (start != idle && Clock::now() - Clock::time_point (Clock::duration (start)) > std::chrono::seconds (limit))
            {
                const std::lock_guard<std::mutex> lock (nameLock);
                std::fprintf (stderr, "timeout: %s ran longer than %d s\n", current.c_str(), limit);
                std::fflush (stderr);
                std::abort();
            }
        }
    }

    const int limit;
    std::mutex nameLock;
    std::string current;
    std::atomic<Clock::rep> startTicks { idle };
    std::atomic<bool> finished { false };
    std::thread thread;
};
} // namespace

int main (int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize (&argc, &argv);

    int limitSeconds = 10;
    std::vector<std::string> arguments;

    for (int i = 1; i < argc; ++i)
    {
        const std::string argument (argv[i]);

        if (argument.rfind ("-timeout=", 0) == 0)
            limitSeconds = std::max (1, std::atoi (argument.c_str() + 9));
        else
            arguments.push_back (argument);
    }

    const auto inputs = inputsOf (arguments);
    Watchdog watchdog (limitSeconds);

    for (const auto& path : inputs)
    {
        std::ifstream in (path, std::ios::binary);
        const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

        std::fprintf (stderr, "Running: %s\n", path.c_str());
        std::fflush (stderr);

        const auto start = Clock::now();
        watchdog.arm (path.string());
        // Like libFuzzer, a heap block of exactly the input's size (so that AddressSanitizer sees
        // a read past its end), never a null pointer, not even for an empty input.
        const std::unique_ptr<uint8_t[]> input (new uint8_t[bytes.size()]);
        std::copy (bytes.begin(), bytes.end(), input.get());
        LLVMFuzzerTestOneInput (input.get(), bytes.size());
        watchdog.disarm();

        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
        std::fprintf (stderr, "Executed %s in %lld ms\n", path.c_str(), (long long) ms);
    }

    std::fprintf (stderr, "Replayed %zu inputs\n", inputs.size());
    return 0;
}
