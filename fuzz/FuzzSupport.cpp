/*
 * Gives every fuzz target one environment per process and one way to report a violated property.
 * setUp builds the Environment on its first call: it clears the proxy variables and
 * LUNAPORT_NEWS_URL, creates a temporary data folder, points LUNAPORT_DATA_HOME at it, starts JUCE
 * and, in campaign builds, installs a logger that turns JUCE assertions into aborts.
 * tearDownAtExit stores the target's release callback and registers tearDown with atexit. tearDown
 * runs that callback before deleting the Environment, so the target's objects go while JUCE still
 * runs. fail and Findings::abortIfAny print with the target's name as prefix and abort.
 */
#include "FuzzSupport.h"

#include "services/ServiceTestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace fuzzsupport
{
namespace
{
    const char* currentTarget = "fuzz";

   #if LUNAPORT_FUZZ_CAMPAIGN
    /** A JUCE assertion ends a campaign run like a sanitizer report does, so that the input that
        caused it is kept. JUCE reports an assertion through Logger::writeToLog when the build
        defines JUCE_LOG_ASSERTIONS; every other message passes through to stderr. */
    class AbortOnAssertion : public juce::Logger
    {
    public:
        void logMessage (const juce::String& message) override
        {
            // Printed before the check, so an assertion's text is in the log when the run aborts.
            std::fprintf (stderr, "%s\n", message.toRawUTF8());

            if (message.startsWith ("JUCE Assertion failure"))
            {
                // abort does not flush stdio streams; the flush gets the message out first.
                std::fflush (stderr);
                std::abort();
            }
        }
    };
   #endif

    struct Environment
    {
        Environment()
        {
            servicetests::clearProxySettings (variables);
            variables.unset ("LUNAPORT_NEWS_URL");

            // Named after the target and the process: parallel jobs each get their own.
            dataHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getNonexistentChildFile (juce::String ("lunaport-") + currentTarget + "-"
                                                         + juce::String ((int) ::getpid()),
                                                     "", false);
            // The folder exists before LUNAPORT_DATA_HOME names it.
            dataHome.createDirectory();
            variables.set ("LUNAPORT_DATA_HOME", dataHome.getFullPathName());

            juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

           #if LUNAPORT_FUZZ_CAMPAIGN
            // The logger is a member, so the destructor removes it from JUCE before the member is
            // destroyed.
            juce::Logger::setCurrentLogger (&logger);
           #endif
        }

        ~Environment()
        {
           #if LUNAPORT_FUZZ_CAMPAIGN
            juce::Logger::setCurrentLogger (nullptr);
           #endif

            // JUCE is shut down before the folder it may still be using is deleted.
            juceInitialiser.reset();
            dataHome.deleteRecursively();
        }

        testsupport::ScopedEnvironment variables;
        juce::File dataHome;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;

       #if LUNAPORT_FUZZ_CAMPAIGN
        AbortOnAssertion logger;
       #endif
    };

    Environment* environment = nullptr;
    std::function<void()> releaseObjects;

    void tearDown()
    {
        // Targets that own nothing pass an empty function, which is skipped.
        if (releaseObjects)
            releaseObjects();

        // Deleting a null pointer does nothing, so this also holds when setUp never ran.
        delete environment;
        environment = nullptr;
    }
} // namespace

const juce::File& setUp (const char* targetName)
{
    // Set before the Environment is built, because its constructor puts the name into the folder's
    // name; later calls change only the prefix of messages.
    currentTarget = targetName;

    if (environment == nullptr)
        environment = new Environment();

    return environment->dataHome;
}

void tearDownAtExit (std::function<void()> releaseTargetObjects)
{
    releaseObjects = std::move (releaseTargetObjects);
    std::atexit (tearDown);
}

void writeInputFile (const juce::File& file, const void* data, size_t size)
{
    juce::FileOutputStream out (file);

    // JUCE's FileOutputStream opens an existing file at its end, so it is rewound and truncated: a
    // 3-byte input after a 100-byte one leaves 3 bytes. Zero bytes are not written, which leaves
    // an empty file.
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk() || (size > 0 && ! out.write (data, size)))
        fail ("cannot write " + file.getFullPathName());
}

void Findings::abortIfAny() const
{
    if (messages.isEmpty())
        return;

    // Every collected message is listed, so one crash shows all the properties this input broke.
    std::fprintf (stderr, "%s: property violated by this input:\n", currentTarget);

    for (const auto& message : messages)
        std::fprintf (stderr, "  - %s\n", message.toRawUTF8());

    std::fflush (stderr);
    std::abort();
}

void fail (const juce::String& message)
{
    std::fprintf (stderr, "%s: %s\n", currentTarget, message.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}
} // namespace fuzzsupport
