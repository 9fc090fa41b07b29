#pragma once

#include <array>

// The 28 host parameters in their fixed order. The position in this table is the JUCE
// parameter index, the index into floatParameters and into the processor's lock table.
// Each index is "k" + the parameter ID (a bare ETIME would clash with <errno.h>).
namespace ParamIndex
{
enum : int
{
    kHQ = 0,
    kPOWER,
    kINLEV,
    kLFCUT,
    kHFCUT,
    kDIRECT,
    kTAP12,
    kTAP34,
    kTAP56,
    kTAP78,
    kFBK,
    kETIME,
    kDRYMIX,
    kEREVMODE,
    kPROGSW,
    kDELPROG,
    kREVPROG,
    kSYNC,
    kFSTEREO,
    kDEXT,
    kDUCK,
    kEONLY,
    kIGAIN,
    kOGAIN,
    kMIX,
    kTGC,
    kAGE,
    kBRKTAP,
    count
};
} // namespace ParamIndex

/** One row of the parameter table; ranges are linear, defaults in plain units. */
struct ParameterSpec
{
    const char* id;
    const char* name;
    float start;
    float end;
    const char* label;
    float defaultPlain;
};

inline constexpr std::array<ParameterSpec, ParamIndex::count> parameterTable { {
    { "HQ",       "HQ",               0.0f,   1.0f,   "",   0.0f },
    { "POWER",    "Power",            0.0f,   1.0f,   "",   1.0f },
    { "INLEV",    "Input Level",      0.0f,   100.0f, "%",  50.0f },
    { "LFCUT",    "LF Cut",           -10.0f, 0.0f,   "dB", 0.0f },
    { "HFCUT",    "HF Cut",           -10.0f, 0.0f,   "dB", 0.0f },
    { "DIRECT",   "Direct",           0.0f,   100.0f, "%",  50.0f },
    { "TAP12",    "Tap 1-2",          0.0f,   100.0f, "%",  50.0f },
    { "TAP34",    "Tap 3-4",          0.0f,   100.0f, "%",  50.0f },
    { "TAP56",    "Tap 5-6",          0.0f,   100.0f, "%",  50.0f },
    { "TAP78",    "Tap 7-8",          0.0f,   100.0f, "%",  50.0f },
    { "FBK",      "Feedback",         0.0f,   100.0f, "%",  50.0f },
    { "ETIME",    "Echo Time",        0.0f,   255.0f, "ms", 100.0f },
    { "DRYMIX",   "Dry-Mix Switch",   0.0f,   1.0f,   "",   1.0f },
    { "EREVMODE", "Echo Reverb Mode", 0.0f,   1.0f,   "",   0.0f },
    { "PROGSW",   "Program Switch",   0.0f,   1.0f,   "",   0.0f },
    { "DELPROG",  "Delay Programs",   0.0f,   7.0f,   "",   0.0f },
    { "REVPROG",  "Reverb Program",   0.0f,   1.0f,   "",   0.0f },
    { "SYNC",     "Delay Sync",       0.0f,   1.0f,   "",   0.0f },
    { "FSTEREO",  "Full Stereo",      0.0f,   1.0f,   "",   0.0f },
    { "DEXT",     "Delay Extension",  1.0f,   10.0f,  "x",  1.0f },
    { "DUCK",     "Ducking",          0.0f,   100.0f, "%",  0.0f },
    { "EONLY",    "Echo Only",        0.0f,   1.0f,   "",   0.0f },
    { "IGAIN",    "Input Gain",       -24.0f, 24.0f,  "dB", 0.0f },
    { "OGAIN",    "Output Gain",      -24.0f, 24.0f,  "dB", 0.0f },
    { "MIX",      "Mix",              0.0f,   100.0f, "%",  100.0f },
    { "TGC",      "Fbk Trimmer",      0.0f,   100.0f, "%",  35.0f },
    { "AGE",      "Age",              0.0f,   100.0f, "%",  100.0f },
    { "BRKTAP",   "Broken Tap",       0.0f,   1.0f,   "",   0.0f },
} };
