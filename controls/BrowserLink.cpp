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
    // opener itself is left to the init process, so no zombie stays with the host.
    const juce::String utf8Link (link);
    char* const openerArgs[] = { const_cast<char*> ("xdg-open"), const_cast<char*> (utf8Link.toRawUTF8()), nullptr };
    char* const fallbackArgs[] = { const_cast<char*> ("x-www-browser"), const_cast<char*> (utf8Link.toRawUTF8()), nullptr };

    const auto child = fork();

    if (child < 0)
        return false;

    if (child == 0)
    {
        const auto opener = fork();

        if (opener == 0)
        {
            setsid();
            execvp (openerArgs[0], openerArgs);
            execvp (fallbackArgs[0], fallbackArgs);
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
