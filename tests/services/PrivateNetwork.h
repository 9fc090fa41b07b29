#pragma once

#include <juce_core/juce_core.h>

// A network namespace of the test's own, for the cases that need a server on an address outside
// 127.0.0.0/8. The test runs again in a copy of this program under
// `unshare --net --map-root-user`, whose loopback interface also carries privatenetwork::address;
// traffic to that address stays inside the namespace and never reaches a real network.
namespace servicetests::privatenetwork
{
/** The address outside 127.0.0.0/8 that the namespace's loopback interface carries. */
constexpr const char* address = "10.200.0.1";

/** True in the copy of the program that runs inside the namespace. */
bool isInside();

/** Empty when this machine lets the test make a namespace; otherwise why it cannot. */
juce::String whyUnavailable();

struct Outcome
{
    bool passed = false;
    juce::String report; // how the copy ended, then everything it printed
};

/** Runs the current test again in a copy of this program inside a fresh namespace, and kills the
    copy once timeoutMs have passed. It passes only when the copy ran exactly that test to a pass,
    exited by itself with status 0, and raised no JUCE assertion. */
Outcome runCurrentTestInside (int timeoutMs);
} // namespace servicetests::privatenetwork
