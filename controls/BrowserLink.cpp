#include "controls/BrowserLink.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace orvanta::browser
{
bool isWebAddress (const juce::String& link)
{
    for (auto p = link.getCharPointer(); ! p.isEmpty(); ++p)
        if (const auto c = *p; c <= 0x20 || c == 0x7f)
            return false;

    juce::String rest;

    if (link.startsWithIgnoreCase ("https://"))
        rest = link.substring (8);
    else if (link.startsWithIgnoreCase ("http://"))
        rest = link.substring (7);
    else
        return false;

    auto authority = rest;

    for (const auto* end : { "/", "?", "#" })
        authority = authority.upToFirstOccurrenceOf (end, false, false);

    const auto host = authority.fromLastOccurrenceOf ("@", false, false);
    return host.isNotEmpty() && ! host.startsWithChar (':');
}

bool openWebAddress (const juce::String& link)
{
    if (! isWebAddress (link))
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // The class library's launcher goes through "/bin/sh -c", where quotes, "$(...)" and
    // back-ticks inside a link would run commands. Here the browser opener gets the link as
    // its single argument. The intermediate child exits at once and is reaped here, the
    // opener itself is left to the init process, so no zombie stays with the host. The
    // opener's path is looked up before forking, so that the children of this (threaded)
    // process only make calls that are safe between fork and exec.
    const auto findProgram = [] (const char* name)
    {
        // Only absolute folders of PATH count: a relative one would depend on the host's
        // working directory.
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"), ":", ""))
        {
            if (! folder.startsWithChar ('/'))
                continue;

            const auto candidate = juce::File (folder).getChildFile (name).getFullPathName();

            if (access (candidate.toRawUTF8(), X_OK) == 0 && juce::File (candidate).existsAsFile())
                return candidate;
        }

        return juce::String();
    };

    auto program = findProgram ("xdg-open");
    if (program.isEmpty())
        program = findProgram ("x-www-browser");
    if (program.isEmpty())
        return false;

    const juce::String utf8Link (link);
    char* const args[] = { const_cast<char*> (program.toRawUTF8()), const_cast<char*> (utf8Link.toRawUTF8()), nullptr };

    const auto child = fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        const auto opener = fork();

        if (opener == 0)
        {
            setsid();
            execv (args[0], args);
            _exit (127);
        }

        _exit (opener > 0 ? 0 : 1);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
   #else
    return juce::URL (link).launchInDefaultBrowser();
   #endif
}
} // namespace orvanta::browser
