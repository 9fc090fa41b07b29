/*
 * Runs the current GoogleTest case again in a copy of this test program, which `unshare --net
 * --map-root-user` places in its own network namespace. whyUnavailable first probes with the same
 * flags. runCurrentTestInside then builds a command line from the running test's name and passes a
 * filtered environment that marks the copy as inside, so isInside lets the copy tell it is the
 * inner run. The pass or fail is judged from the copy's exit status and the text it printed. The
 * helper run starts a program with posix_spawnp and reads its combined output from one nonblocking
 * pipe. It polls waitpid meanwhile and kills the child at the deadline.
 */
#include "PrivateNetwork.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Needed by currentEnvironment, which copies this process's variables one by one.
extern char** environ;

namespace servicetests::privatenetwork
{
namespace
{
    // environmentInside sets this to "1" in the copy and isInside reads it. It is stripped from
    // the inherited variables first, so the copy sees it only once.
    constexpr const char* insideVariable = "LUNAPORT_TEST_PRIVATE_NETWORK";
    // Reads stop being kept once output holds at least this many bytes, but the pipe is still
    // emptied so the child never blocks on it. A read that starts below the cap is kept whole, so
    // output may pass it by less than one buffer.
    constexpr size_t maxOutputBytes = 1 << 20;

    struct Run
    {
        bool started = false;
        bool finished = false; // reaped, with status filled in
        bool timedOut = false;
        int status = 0;
        std::string output; // standard output and standard error together

        // A zero exit counts only when the child was reaped and not killed at the deadline. A
        // child ended by a signal gives false.
        bool exitedWithZero() const { return finished && ! timedOut && WIFEXITED (status) && WEXITSTATUS (status) == 0; }

        juce::String describe() const
        {
            // The checks go in order of precedence: not started, then killed at the deadline, then
            // not reaped, then signal, then exit status.
            if (! started)
                return "could not start";

            if (timedOut)
                return "did not finish in time and was killed";

            // Started, not timed out and not reaped means waitpid failed with an error other than
            // EINTR.
            if (! finished)
                return "was lost (waitpid failed)";

            if (WIFSIGNALED (status))
                return "was killed by signal " + juce::String (WTERMSIG (status)) + " (" + juce::String (::strsignal (WTERMSIG (status))) + ")";

            return "exited with status " + juce::String (WEXITSTATUS (status));
        }
    };

    /** Starts a program (looked up in PATH) with exactly these arguments and environment, no
        shell in between, and collects what it prints until it ends or timeoutMs have passed. */
    Run run (const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int timeoutMs)
    {
        Run result;
        int ends[2];

        // O_CLOEXEC keeps both ends out of other programs. The dup2 actions below give the child
        // descriptors 1 and 2 without that flag.
        if (::pipe2 (ends, O_CLOEXEC) != 0)
        {
            result.output = std::string ("pipe2: ") + std::strerror (errno);
            return result;
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // Standard input comes from /dev/null, so the child cannot wait for input from the test's
        // terminal.
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, ends[1], STDERR_FILENO);

        // These point into the caller's strings, which outlive the spawn. The const_cast only fits
        // the spawn call's char* parameters.
        std::vector<char*> argv, envp;

        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));

        for (const auto& variable : environment)
            envp.push_back (const_cast<char*> (variable.c_str()));

        // The spawn call needs both arrays to end in a null pointer.
        argv.push_back (nullptr);
        envp.push_back (nullptr);

        pid_t pid = 0;
        // posix_spawnp returns an error number instead of setting errno, hence strerror (error)
        // below.
        const auto error = ::posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        // The parent's copy of the write end is closed at once; while the parent held a writer,
        // the read end would never reach end of file.
        posix_spawn_file_actions_destroy (&actions);
        ::close (ends[1]);

        if (error != 0)
        {
            ::close (ends[0]);
            // The output names the program and the spawn error. started stays false, so describe
            // reports "could not start".
            result.output = arguments[0] + ": " + std::strerror (error);
            return result;
        }

        result.started = true;
        ::fcntl (ends[0], F_SETFL, O_NONBLOCK);
        // This becomes false when read returns 0, that is, once every writer has closed.
        bool open = true;

        // Loops until the pipe is empty or another read error occurs, or until end of file, which
        // clears open. EINTR retries the read.
        const auto drain = [&]
        {
            char buffer[4096];

            for (;;)
            {
                const auto numRead = ::read (ends[0], buffer, sizeof (buffer));

                if (numRead > 0)
                {
                    if (result.output.size() < maxOutputBytes)
                        result.output.append (buffer, (size_t) numRead);

                    continue;
                }

                if (numRead == 0)
                    open = false;
                else if (errno == EINTR)
                    continue;

                return;
            }
        };

        // The deadline comes from one reading of the steady clock. With 10000 ms, the child is
        // killed at the first check after 10 s, up to a poll interval later.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        for (;;)
        {
            if (open)
            {
                // Waits at most 20 ms for data. The result is ignored because drain copes with an
                // empty pipe.
                pollfd readable { ends[0], POLLIN, 0 };
                ::poll (&readable, 1, 20);
                drain();
            }
            else
            {
                // After end of file there is nothing to poll, so sleeping keeps the loop from
                // spinning until the child is reaped.
                juce::Thread::sleep (20);
            }

            // WNOHANG returns 0 while the child still runs, so the loop goes on.
            const auto reaped = ::waitpid (pid, &result.status, WNOHANG);

            if (reaped == pid)
            {
                result.finished = true;
                break;
            }

            // Any other waitpid failure leaves finished false, which describe reports as lost.
            if (reaped < 0 && errno != EINTR)
                break;

            if (std::chrono::steady_clock::now() > deadline)
            {
                // After SIGKILL, the blocking waitpid reaps the child (retrying on EINTR), and
                // status then holds the signal.
                result.timedOut = true;
                ::kill (pid, SIGKILL);

                while (::waitpid (pid, &result.status, 0) < 0 && errno == EINTR)
                {
                }

                break;
            }
        }

        // What is left in the pipe; a process the program started may still hold the pipe
        // open, so this takes only what is there now.
        if (open)
            drain();

        ::close (ends[0]);
        return result;
    }

    std::vector<std::string> currentEnvironment()
    {
        std::vector<std::string> variables;

        for (auto** entry = environ; *entry != nullptr; ++entry)
            variables.emplace_back (*entry);

        return variables;
    }

    /** This program's environment for the copy: GoogleTest's settings of the outer run (sharding,
        result files) stay behind, and the copy learns that it is inside. */
    std::vector<std::string> environmentInside()
    {
        std::vector<std::string> variables;

        for (const auto& variable : currentEnvironment())
        {
            // The name runs up to the first '='. A text with no '=' is kept whole as its name.
            const auto name = variable.substr (0, variable.find ('='));

            // rfind with position 0 is a prefix test, so any GTEST_ variable is dropped.
            if (name.rfind ("GTEST_", 0) == 0 || name == "XML_OUTPUT_FILE" || name == insideVariable)
                continue;

            variables.push_back (variable);
        }

        variables.push_back (std::string (insideVariable) + "=1");
        return variables;
    }

    std::string thisProgram()
    {
        // On Linux this link resolves to the running binary, so the copy is this same test build.
        return juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName().toStdString();
    }
} // namespace

bool isInside()
{
    // Only the exact value "1" counts as inside.
    const auto* value = std::getenv (insideVariable);
    return value != nullptr && std::strcmp (value, "1") == 0;
}

juce::String whyUnavailable()
{
    // Runs `true` under the same unshare flags the copy uses. A zero exit within 10 s shows the
    // user and network namespaces can be made.
    const auto probe = run ({ "unshare", "--net", "--map-root-user", "true" }, currentEnvironment(), 10000);

    if (probe.exitedWithZero())
        return {};

    // Adds unshare's own trimmed output, which usually carries the reason for refusing.
    return "`unshare --net --map-root-user true` " + probe.describe() + ": "
         + juce::String (probe.output).trim();
}

Outcome runCurrentTestInside (int timeoutMs)
{
    // GoogleTest returns null here when no test is running, so this must be called from inside a
    // test body.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The "Suite.Name" filter makes the copy run only this one test.
    const auto name = std::string (test->test_suite_name()) + "." + test->name();

    // Runs as root of the new namespace: brings its loopback interface up, gives it the address
    // and becomes the copy of this program. ip lives in sbin, which a user's PATH may lack.
    const auto setUp = std::string ("PATH=\"$PATH:/usr/sbin:/sbin\" && ip link set lo up && ip address add ")
                     + address + "/32 dev lo && exec \"$@\"";

    // sh -c takes the word after setUp as $0, and the remaining words become "$@". exec "$@" then
    // replaces the shell with this program, its filter and --gtest_color=no.
    const auto copy = run ({ "unshare", "--net", "--map-root-user", "--", "sh", "-c", setUp, "sh",
                             thisProgram(), "--gtest_filter=" + name, "--gtest_color=no" },
                           environmentInside(), timeoutMs);

    const juce::String output (copy.output);
    // Exit 0 alone is not enough: a filter that matched nothing would also exit 0. Turning off
    // colour keeps GoogleTest's summary line free of escape codes, so this text match works.
    const auto ranAndPassed = output.contains ("[  PASSED  ] 1 test.");
    // A JUCE assertion in the output fails the outcome even when the test itself passed.
    const auto asserted = output.contains ("JUCE Assertion failure");

    Outcome outcome;
    outcome.passed = copy.exitedWithZero() && ranAndPassed && ! asserted;
    outcome.report << "the copy in the private network " << copy.describe()
                   << (ranAndPassed ? "" : ", without passing the test")
                   << (asserted ? ", after a JUCE assertion" : "")
                   << ". Its output:\n" << output;
    return outcome;
}
} // namespace servicetests::privatenetwork
