/*
 * Sets, byte-sets or clears environment variables and puts each back when the object ends. The
 * first change to a name records its earlier value, or that it was unset; later changes keep that
 * record, so the destructor restores the state from before the object existed.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace testsupport
{
/** Sets or clears environment variables and restores the previous values on destruction. */
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

    ~ScopedEnvironment()
    {
        for (const auto& [name, previous] : saved)
        {
            if (previous)
                ::setenv (name.c_str(), previous->c_str(), 1);
            else
                ::unsetenv (name.c_str());
        }
    }

    void set (const std::string& name, const juce::String& value)
    {
        remember (name);
        ::setenv (name.c_str(), value.toRawUTF8(), 1);
    }

    /** Sets the variable to raw bytes, which need not be text at all. */
    void setBytes (const std::string& name, const std::string& bytes)
    {
        remember (name);
        ::setenv (name.c_str(), bytes.c_str(), 1);
    }

    void unset (const std::string& name)
    {
        remember (name);
        ::unsetenv (name.c_str());
    }

private:
    void remember (const std::string& name)
    {
        // Only the first change to a name is recorded: set X to "1", then to "2", and X is
        // restored to its value from before, not "1".
        if (saved.count (name) != 0)
            return;

        const char* value = std::getenv (name.c_str());
        // nullopt marks a variable that did not exist, so the destructor removes it instead of
        // setting it empty.
        saved[name] = value != nullptr ? std::optional<std::string> (value) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> saved;
};
} // namespace testsupport
