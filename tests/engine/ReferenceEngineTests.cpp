#include <gtest/gtest.h>

#include "engine/EchoEngine.h"
#include "engine/FastMath.h"

#include "DelayProgramTable.h"
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The engine runs its per-sample path stage by stage over short chunks, reads its lines
// four at a time and runs the elliptic sections of both channels side by side. These
// tests hold it against a plain, sample-by-sample transcription of the formulas that
// shares none of the engine's code: its own state, set up by the preparation formulas,
// and its own filter, smoother, oscillator, compressor, quantiser and line arithmetic.
// Only what the engine takes from elsewhere is shared: JUCE's elliptic design and filter
// sections, JUCE's random generator, and the product's own tanh, log10 and 10^x routines
// (held against the formulas in FastMathTests).

namespace
{
/** The line read exactly as the formula reads: one correction of a negative position,
    truncation, and indices brought into the line by repeated steps in single precision. */
float plainRead (const EchoLine& line, float d)
{
    float p = (float) line.writeIndex - d;
    if (std::signbit (p))
        p += (float) line.length;
    const int i = (int) p;
    const float f = p - (float) i;
    const auto size = (float) line.length;
    float a = (float) (i - 1);
    float b = (float) i;
    while (a >= size) a -= size;
    while (a < 0.0f) a += size;
    while (b >= size) b -= size;
    while (b < 0.0f) b += size;
    return (1.0f - f) * line.samples[(size_t) (int) a] + f * line.samples[(size_t) (int) b];
}

constexpr double pi = 3.141592653589793;

struct PlainOnePole
{
    float state = 0.0f, g = 0.0f, k = 1.0f;

    void setCorner (double rate, float fc)
    {
        g = (float) std::tan (pi * (double) fc / rate);
        k = 1.0f / (1.0f + g);
    }

    float tick (float x)
    {
        const float y = (g * x + state) * k;
        state = 2.0f * y - state;
        return y;
    }
};

/** The state-variable filter for the two responses the engine uses. */
struct PlainStateVariable
{
    double ic1 = 0.0, ic2 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, m0 = 0.0, m1 = 0.0, m2 = 0.0;

    void setup (double rate, bool lowShelf, double frequency, double q, double gainDb)
    {
        const double limit = rate < 44100.0 ? 0.43 * rate : 19000.0;
        const float fc = (float) (frequency < 1.0 ? 1.0 : std::min (limit, frequency));
        const double A = std::pow (10.0, gainDb / 40.0);
        const double k = 1.0 / q;
        double g = std::tan (pi * fc / rate);
        if (lowShelf)
        {
            g = g / std::sqrt (A);
            m0 = 1.0;
            m1 = k * (A - 1.0);
            m2 = A * A - 1.0;
        }
        else
        {
            m0 = 0.0;
            m1 = 0.0;
            m2 = 1.0;
        }
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    float tick (float input)
    {
        const double flush = (double) 0.1f;
        const double x = input;
        const double d = x - ic2;
        double band = a1 * ic1 + a2 * d;
        double low = ic2 + a2 * ic1 + a3 * d;
        const double newIc1 = 2.0 * band - ic1;
        const double newIc2 = 2.0 * low - ic2;
        band = (band + flush) - flush;
        low = (low + flush) - flush;
        ic1 = (newIc1 + flush) - flush;
        ic2 = (newIc2 + flush) - flush;
        return (float) (m0 * x + m1 * band + m2 * low);
    }
};

struct PlainSmoother
{
    float a = 0.0f, b = 0.0f, current = 0.0f, target = 0.0f;

    float step()
    {
        current = current * a + target * b;
        return current;
    }
};

/** JUCE's elliptic sections, each flushed after every sample. */
struct PlainCascade
{
    std::vector<juce::dsp::IIR::Filter<float>> sections;

    void design (float cutoff, double rate)
    {
        // JUCE's design needs the transition band inside 0 .. half the rate; below that the
        // cascade passes the signal.
        const double normalised = cutoff / rate;
        if (normalised - 0.005 <= 0.0 || normalised + 0.005 >= 0.5)
            return;
        for (auto* set : juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderEllipticMethod (cutoff, rate, 0.01f, -0.1f, -50.0f))
            sections.emplace_back (set);
    }

    float process (float x)
    {
        for (auto& section : sections)
        {
            x = section.processSample (x);
            section.snapToZero();
        }
        return x;
    }
};

struct PlainOscillator
{
    std::vector<double> table = std::vector<double> (4096);
    float increment = 0.0f, phase = 0.0f;
    double output = 0.0;

    PlainOscillator()
    {
        for (int i = 0; i < 4096; ++i)
            table[(size_t) i] = i < 1024 ? i / 1024.0 : i < 3072 ? 1.0 - (i - 1024) * 2.0 / 2048.0 : (i - 3072) / 1024.0 - 1.0;
    }

    void tick()
    {
        const int i = (int) phase;
        const float f = phase - (float) i;
        const int i0 = i % 4096, i1 = (i + 1) % 4096;
        output = (double) (float) ((double) (1.0f - f) * table[(size_t) i0] + (double) f * table[(size_t) i1]);
        phase += increment;
        if (phase >= 4096.0f)
            phase -= 4096.0f;
    }
};

struct PlainDucker
{
    float threshold = 0.0f, attack = 0.0f, release = 0.0f, envelope = 0.0f;

    float process (float key, float x)
    {
        constexpr float ratio = 2.0f, knee = 3.0f, makeUp = 1.0f;
        float L = 20.0f * fastmath::log10 (std::fabs (key));
        if (! (L > -100.0f))
            L = -100.0f;
        const float d = L - threshold;
        const float s = 1.0f / ratio - 1.0f;
        float y;
        if (d <= -knee / 2.0f)
            y = L;
        else if (d < knee / 2.0f)
            y = L + s * ((d + knee / 2.0f) * (d + knee / 2.0f)) / (2.0f * knee);
        else
            y = L + s * d;
        const float r = L - y;

        if (std::isnan (envelope))
            envelope = 0.0f;
        if (! std::isnan (r))
        {
            const float c = r > envelope ? attack : release;
            envelope = (float) ((double) r * (1.0 - (double) c) + (double) (envelope * c));
            if (std::isnan (envelope))
                envelope = 0.0f;
        }
        const float g = std::min (30.0f, envelope);
        return fastmath::exp10 ((makeUp - g) / 20.0f) * x;
    }
};

float coefficientForMs (double ms, double rate) { return (float) std::exp (-1.0 / (ms * rate * 0.001)); }

/** One configuration of the comparison; the setters allow a table of one line each. */
struct Config
{
    const char* name;
    double rate = 44100.0;
    int length = 44100;
    int blockSize = 256;
    int program = 5;
    bool upper = false;
    bool reverb = true, echoOnly = false, brokenTap = true, fullStereo = true, ducking = true;
    /** The echo time in samples, and the one the target changes to from the first block
        that starts at `changeAt` or later (none when negative). */
    float echoSamples = 4410.0f;
    float laterEchoSamples = -1.0f;
    int changeAt = 0;
    float feedback = 0.9f, age = 0.5f;
    /** Both lines are emptied (as at a transport start) before the first block that
        starts at `clearAt` or later (never when negative). */
    int clearAt = -1;

    explicit Config (const char* configName) : name (configName) {}
    Config& at (double r) { rate = r; return *this; }
    Config& run (int samples, int block) { length = samples; blockSize = block; return *this; }
    Config& delayProgram (int p, bool isUpper) { program = p; upper = isUpper; return *this; }
    Config& echoMode() { reverb = false; return *this; }
    Config& withEchoOnly() { echoOnly = true; return *this; }
    Config& monoInput() { fullStereo = false; return *this; }
    Config& withoutDuckingOrBrokenTap() { brokenTap = false; ducking = false; return *this; }
    Config& echo (float samples) { echoSamples = samples; return *this; }
    Config& echoLater (float samples, int from) { laterEchoSamples = samples; changeAt = from; return *this; }
    Config& loop (float fb, float a) { feedback = fb; age = a; return *this; }
    Config& clearedAt (int from) { clearAt = from; return *this; }
};

// Values the tests give both engines.
constexpr float reverbTapGain = 0.329f, inputLevel = 0.8f, direct = 0.6f, tapLevel = 0.7f;
constexpr float duckerThreshold = -30.0f, duckerReleaseMs = 100.0f, lfCut = 0.3f, hfCut = 0.7f;
constexpr juce::int64 ditherSeed = 99;

/** The whole engine, sample by sample, as the formulas read. */
struct PlainEngine
{
    double rate = 0.0;
    Config settings;
    EchoLine lines[2];
    PlainStateVariable inputFilters[2], outputShelves[2];
    PlainOnePole lowCut[2], highCut[2], reverbLow[2], reverbHigh[2], saturation[2], dc[2];
    PlainCascade antiAlias[2], reconstruction[2];
    PlainOscillator oscillators[8];
    PlainSmoother feedback, directLevel, tapLevels[4], inputLevelSmoother, delay, age;
    PlainDucker duckers[2];
    float meterAttack = 0.0f, meterRelease = 0.0f, meterEnvelope = 0.0f;
    float tapDelays[8] {}, reverbDelays[16] {};
    juce::Random random { ditherSeed };

    explicit PlainEngine (const Config& s) : rate (s.rate), settings (s)
    {
        meterAttack = coefficientForMs (0.062, rate);
        meterRelease = coefficientForMs (100.0, rate);
        const float limit = rate < 44100.0 ? (float) (0.43 * rate) : 19000.0f;
        const auto limited = [limit] (float f) { return f < 1.0f ? 1.0f : std::min (limit, f); };
        const float fL = (float) (1.0 / ((double) (50000.0f * lfCut + 24000.0f) * 2.953097115491171e-7));
        const float fH = std::min (7100.0f, (float) (1.0 / ((double) ((1.0f - hfCut) * 50000.0f + 200.0f) * 7.539822294889504e-9)));

        for (int ch = 0; ch < 2; ++ch)
        {
            lines[ch].resize (rate, (uint32_t) (15000.0 * rate * 0.001));
            inputFilters[ch].setup (rate, false, 7976.0, 1.44, 0.0);
            antiAlias[ch].design ((float) (0.455 * 16384.0), rate);
            reconstruction[ch].design ((float) (0.455 * 16384.0), rate);
            lowCut[ch].setCorner (rate, limited (fL));
            highCut[ch].setCorner (rate, limited (fH));
            reverbLow[ch].setCorner (rate, std::min (limit, 282.0f));
            reverbHigh[ch].setCorner (rate, std::min (limit, 4022.0f));
            outputShelves[ch].setup (rate, true, 46.0, 0.5, 8.0);
            saturation[ch].setCorner (rate, std::min (limit, 7976.0f));
            dc[ch].setCorner (rate, std::min (limit, 5.0f));
            duckers[ch].attack = coefficientForMs (6.0, rate);
            duckers[ch].release = coefficientForMs (duckerReleaseMs, rate);
            duckers[ch].threshold = duckerThreshold;
        }

        const float a = std::exp (-6.2831855f / (0.01f * (float) rate));
        for (auto* smoother : { &feedback, &directLevel, &tapLevels[0], &tapLevels[1], &tapLevels[2], &tapLevels[3],
                                &inputLevelSmoother, &delay, &age })
        {
            smoother->a = a;
            smoother->b = 1.0f - a;
        }
        feedback.target = s.feedback;
        directLevel.target = direct;
        for (auto& level : tapLevels)
            level.target = tapLevel;
        inputLevelSmoother.target = inputLevel;
        delay.target = s.echoSamples;
        age.target = s.age;

        const float periods[8] = { 1.5f, 1.6f, 1.8f, 2.1f, 2.3f, 3.3f, 5.5f, 8.2f };
        for (int k = 0; k < 8; ++k)
            oscillators[k].increment = (float) ((1.0 / (double) periods[k]) * 4096.0 / rate);
        for (int k = 0; k < 8; ++k)
            tapDelays[k] = (float) ((double) enginetest::delayProgramTapMs (s.program, s.upper, k) * rate * 0.001);
    }

    void process (float* left, float* right, int numSamples)
    {
        constexpr float baseA[8] = { 47, 134, 158, 180, 200, 217, 233, 244 };
        constexpr float baseB[8] = { 120, 146, 169, 190, 209, 225, 240, 247 };
        constexpr float tapGains[8] = { 0.881f, 0.955f, 1.0f, 0.891f, 0.841f, 0.944f, 0.832f, 0.933f };

        for (int n = 0; n < numSamples; ++n)
        {
            for (int k = 0; k < 8; ++k)
            {
                oscillators[k].tick();
                const float m = (float) ((oscillators[k].output + 1.0) * 0.5) * 8.0f;
                reverbDelays[2 * k] = (float) ((m + baseA[k]) * rate * 0.001);
                reverbDelays[2 * k + 1] = (float) ((baseB[k] - m) * rate * 0.001);
            }

            const float L = left[n], R = right[n];
            const float mono = (L + R) * 0.5f;
            const float lvl = inputLevelSmoother.step();
            float x[2] = { settings.fullStereo ? L : mono, settings.fullStereo ? R : mono };
            for (auto& value : x)
            {
                value = std::min (value, 20.4f);
                if (value < -19.92f)
                    value = -19.92f;
            }

            const float dir = directLevel.step();
            const float l12 = tapLevels[0].step(), l34 = tapLevels[1].step(), l56 = tapLevels[2].step(), l78 = tapLevels[3].step();
            const float fb = feedback.step();
            const float ai = age.step();
            const float d = delay.step();

            const float e[2] = { plainRead (lines[0], d), plainRead (lines[1], d) };

            float t[8];
            for (int k = 0; k < 8; ++k)
            {
                const float r = settings.echoOnly ? e[k % 2] : plainRead (lines[k % 2], tapDelays[k]);
                if (k == 5)
                    t[k] = (settings.brokenTap ? std::max ((1.0f - ai) * 0.944f, 0.0076f) : 1.0f) * r;
                else
                    t[k] = tapGains[k] * r;
            }

            const float in[2] = { x[0] * lvl, x[1] * lvl };
            const float dA = in[0] * dir, dB = in[1] * dir;

            float band[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                float S = 0.0f;
                for (int k = 0; k < 8; ++k)
                    S += reverbTapGain * plainRead (lines[ch], reverbDelays[2 * k + ch]);
                const float lo = reverbLow[ch].tick (S);
                const float reverbBand = reverbHigh[ch].tick (S - lo);
                const float source = settings.reverb ? reverbBand : e[ch];

                float w = inputFilters[ch].tick (in[ch]) + fb * source;
                w = antiAlias[ch].process (w);
                const float cutLow = lowCut[ch].tick (w);
                band[ch] = highCut[ch].tick (w - cutLow);
            }

            const float meterInput = band[0] + band[1];
            const float c = meterInput > meterEnvelope ? meterAttack : meterRelease;
            meterEnvelope = (float) ((double) (meterEnvelope * c) + (double) meterInput * (1.0 - (double) c));

            float written[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                const float sat = 2.0f * fastmath::tanh (saturation[ch].tick (band[ch]) * 0.5f);
                const float r1 = random.nextFloat();
                const float r2 = random.nextFloat();
                const float y = ((r1 + r2) * 2.0f * 0.000244140625f + sat) * 2047.0f;
                float level = std::floor (y);
                if (y - std::floor (y) >= 0.5f)
                    level = std::ceil (y);
                level = std::min (level, 2047.0f);
                if (level < -2046.0f)
                    level = -2047.0f;
                const float q = level / 2047.0f;
                written[ch] = reconstruction[ch].process (q * ai + sat * (1.0f - ai));
            }
            for (int ch = 0; ch < 2; ++ch)
                lines[ch].write (written[ch]);

            const float sumA = t[0] * l12 + t[2] * l34 + t[4] * l56 + t[6] * l78;
            const float sumB = t[1] * l12 + t[3] * l34 + t[5] * l56 + t[7] * l78;
            float wA = outputShelves[0].tick (sumA);
            float wB = outputShelves[1].tick (sumB);
            if (settings.ducking)
            {
                wA = duckers[0].process (dA, wA);
                wB = duckers[1].process (dB, wB);
            }
            left[n] = dA + (wA - dc[0].tick (wA));
            right[n] = dB + (wB - dc[1].tick (wB));
        }
    }
};

/** The engine, prepared by its own preparation and given the same settings. */
std::unique_ptr<EchoEngine> makeEngine (const Config& s)
{
    auto e = std::make_unique<EchoEngine>();
    e->prepare (s.rate);
    e->ditherRandom.setSeed (ditherSeed);
    e->powerOn = true;
    e->reverbMode = s.reverb;
    e->echoOnly = s.echoOnly;
    e->brokenTap = s.brokenTap;
    e->fullStereo = s.fullStereo;
    e->duckingOn = s.ducking;
    e->dryMixOn = true;
    e->echoTimeActive = true;
    e->reverbTapGain = reverbTapGain;
    e->setDelayProgram ((uint32_t) s.program, s.upper);
    e->setCutFilters (lfCut, hfCut);
    e->delaySmoother.target = s.echoSamples;
    e->feedbackSmoother.target = s.feedback;
    e->ageSmoother.target = s.age;
    e->inputLevelSmoother.target = inputLevel;
    e->directSmoother.target = direct;
    for (auto& level : e->tapLevelSmoothers)
        level.target = tapLevel;
    for (auto& ducker : e->duckers)
    {
        ducker.setThreshold (duckerThreshold);
        ducker.setRelease (duckerReleaseMs);
    }
    return e;
}

/** Runs the engine and the transcription side by side on noise with a stretch of digital
    silence in the middle; every output sample, the meter and the lines' write positions
    must agree exactly. */
void expectSameOutput (const Config& config)
{
    SCOPED_TRACE (config.name);
    auto engine = makeEngine (config);
    auto plain = std::make_unique<PlainEngine> (config);

    const int length = config.length;
    auto left = enginetest::noise (length, 1, 0.7f);
    auto right = enginetest::noise (length, 2, 0.7f);
    std::fill (left.begin() + length * 2 / 5, left.begin() + length * 3 / 5, 0.0f);
    std::fill (right.begin() + length * 2 / 5, right.begin() + length * 3 / 5, 0.0f);
    auto plainLeft = left, plainRight = right;

    const juce::ScopedNoDenormals noDenormals;
    bool changed = config.laterEchoSamples < 0.0f;
    bool cleared = config.clearAt < 0;
    for (int start = 0; start < length; start += config.blockSize)
    {
        if (! cleared && start >= config.clearAt)
        {
            engine->clearLines();
            for (auto& line : plain->lines)
            {
                std::fill (line.samples.begin(), line.samples.end(), 0.0f);
                line.writeIndex = 0;
            }
            cleared = true;
        }
        if (! changed && start >= config.changeAt)
        {
            engine->delaySmoother.target = config.laterEchoSamples;
            plain->delay.target = config.laterEchoSamples;
            changed = true;
        }
        const int n = std::min (config.blockSize, length - start);
        engine->process (left.data() + start, right.data() + start, n);
        plain->process (plainLeft.data() + start, plainRight.data() + start, n);
    }

    int differing = 0;
    for (size_t i = 0; i < left.size(); ++i)
    {
        if (left[i] != plainLeft[i] || right[i] != plainRight[i])
        {
            ADD_FAILURE() << "sample " << i << ": " << left[i] << " / " << plainLeft[i] << ", " << right[i] << " / " << plainRight[i];
            if (++differing == 5)
                break;
        }
    }
    EXPECT_EQ (engine->meterLevel.load(), plain->meterEnvelope);
    EXPECT_EQ (engine->echoLines[0].writeIndex, plain->lines[0].writeIndex);
    EXPECT_EQ (engine->delaySmoother.current, plain->delay.current);
    EXPECT_NE (plain->meterEnvelope, 0.0f);
}

/** A synced echo time in samples at 120 bpm: a beat of 500 ms times the division's beats. */
float syncedSamples (float beats, double rate) { return (float) ((double) (500.0f * beats) * rate * (double) 0.001f); }
} // namespace

TEST (EngineReference, EveryConfigurationMatchesThePlainFormulas)
{
    // Each row runs the engine with its own chunking against the transcription. Echo
    // distances are in samples; the 15 s line holds 120000 samples at 8 kHz, 720000 at
    // 48 kHz.
    const Config configs[] = {
        // Every stage, reverb mode: 5 s, longer than four of the oscillators' periods.
        Config ("reverb 44.1 kHz 5 s").run (220500, 256),
        // All eight oscillators pass their period (the slowest is 8.2 s).
        Config ("reverb 16 kHz 9 s").at (16000.0).run (144000, 4096).echo (1600.0f),
        Config ("echo mode, mono").at (48000.0).run (24000, 333).echoMode().monoInput(),
        Config ("Echo Only 96 kHz").at (96000.0).run (24000, 256).echoMode().withEchoOnly().monoInput().withoutDuckingOrBrokenTap().loop (0.9f, 0.0f),
        // Age 100 % keeps the quantiser out of the lines; moderate feedback keeps the loop
        // out of the saturator, so the elliptic states pass close to zero often.
        Config ("Age full, moderate feedback").loop (0.2f, 1.0f),
        Config ("Echo Only, Age full").at (48000.0).run (24000, 256).echoMode().withEchoOnly().loop (0.2f, 1.0f),
        // The short-tap programs: taps from 4 ms (32 samples at 8 kHz), 12 ms and 19 ms.
        Config ("program 0 Lower at 8 kHz, 40-sample echo").at (8000.0).run (40000, 256).delayProgram (0, false).echoMode().echo (40.0f),
        Config ("program 6 Upper").at (16000.0).run (16000, 64).delayProgram (6, true).echoMode().echo (300.0f),
        Config ("program 7 Upper").run (22050, 7).delayProgram (7, true),
        // Echoes shorter than a chunk.
        Config ("1-sample echo").at (48000.0).run (9600, 64).echoMode().echo (1.0f),
        Config ("1.5-sample echo").at (48000.0).run (9600, 100).echoMode().echo (1.5f),
        Config ("65-sample echo").at (48000.0).run (9600, 1).echoMode().echo (65.0f),
        Config ("Echo Only, 40-sample echo").at (48000.0).run (9600, 512).echoMode().withEchoOnly().echo (40.0f),
        // Targets changed between blocks: down below a chunk, and from 500 ms out to "32x"
        // at 120 bpm, sweeping across the line's length.
        Config ("echo shortened to 20 samples").at (48000.0).run (19200, 480).echoMode().echo (4800.0f).echoLater (20.0f, 9600),
        Config ("echo lengthened to 32x").at (8000.0).run (40000, 256).echoMode().echo (4000.0f).echoLater (syncedSamples (128.0f, 8000.0), 8000),
        // Runs past the 15 s line end (120000 samples at 8 kHz), with echoes just short of
        // it, just beyond it and 30 samples beyond twice its length.
        Config ("past the line end, echo 100 samples short of it").at (8000.0).run (128000, 1000).echoMode().echo (119900.0f),
        Config ("past the line end, echo half a sample beyond it").at (8000.0).run (128000, 256).echoMode().echo (120000.5f),
        Config ("past the line end, Echo Only in reverb mode").at (8000.0).run (128000, 4096).withEchoOnly().echo (240030.25f),
        // Lines emptied (as at a transport start) after 15.5 s: with a 100 ms echo that
        // then grows to 10 s, reaching back into what was written before; in reverb mode;
        // with an echo beyond the line.
        Config ("emptied, then a 10 s echo").at (8000.0).run (150000, 500).echoMode().echo (800.0f).clearedAt (124000).echoLater (80000.0f, 126000),
        Config ("emptied in reverb mode").at (8000.0).run (132000, 64).clearedAt (124000),
        Config ("emptied with the echo beyond the line").at (8000.0).run (132000, 4096).withEchoOnly().echo (240030.25f).clearedAt (124000),
        // "32x" at 120 bpm (64 s): the reads land 4 s back. In reverb mode only Echo Only
        // reads the echo.
        Config ("32x at 120 bpm").at (48000.0).run (216000, 512).echoMode().monoInput().echo (syncedSamples (128.0f, 48000.0)).loop (0.7f, 0.5f),
        Config ("32x at 120 bpm, reverb, Echo Only").at (48000.0).run (216000, 512).withEchoOnly().echo (syncedSamples (128.0f, 48000.0)).loop (0.7f, 0.5f),
        // Beyond 2^24 samples the read positions round.
        Config ("echo beyond 2^24 samples").at (8000.0).run (40000, 256).echoMode().echo (16777216.0f * 1.5f),
    };

    for (const auto& config : configs)
        expectSameOutput (config);
}

TEST (EchoLine, ReadsMatchThePlainFormulaAtEveryDistance)
{
    EchoLine line;
    line.resize (1000.0, 1000);
    for (int i = 0; i < 1000; ++i)
        line.samples[(size_t) i] = (float) std::sin (0.37 * i) + 0.001f * (float) i;

    juce::Random random (5);
    for (uint32_t writeIndex : { 0u, 1u, 250u, 999u })
    {
        line.writeIndex = writeIndex;
        for (int trial = 0; trial < 2000; ++trial)
        {
            const float d = trial < 1000 ? random.nextFloat() * 999.0f : random.nextFloat() * 5000.0f;
            ASSERT_EQ (line.readFractional (d), plainRead (line, d)) << writeIndex << " / " << d;
        }

        // A span of reads as the engine takes them, the write position one further for
        // each: constant distances (consecutive slots), moving ones, and the wrap.
        float distances[64], reads[64];
        for (int pattern = 0; pattern < 3; ++pattern)
        {
            for (int k = 0; k < 64; ++k)
                distances[k] = pattern == 0 ? 37.25f : pattern == 1 ? random.nextFloat() * 999.0f : (float) k * 1.5f;
            std::fill (reads, reads + 64, 0.0f);
            EchoEngine::readSpan (line, distances, 1.0f, reads, 61);
            for (int k = 0; k < 61; ++k)
                ASSERT_EQ (reads[k], line.readFractionalAt ((writeIndex + (uint32_t) k) % 1000u, distances[k])) << writeIndex << " / " << distances[k];
        }

        // One distance for the whole span: the shortcut for consecutive samples and the
        // general path where the position wraps or changes binade.
        for (float distance : { 37.25f, 0.0f, 1.5f, 250.75f, 998.0f, (float) writeIndex + 0.5f })
        {
            EchoEngine::readSpanAtDistance (line, distance, reads, 61);
            for (int k = 0; k < 61; ++k)
                ASSERT_EQ (reads[k], line.readFractionalAt ((writeIndex + (uint32_t) k) % 1000u, distance)) << writeIndex << " / " << distance;
        }

        // Distances of one line length and more (up to 2^24), read from two lines at once:
        // one distance, and distances spread over most of a length. The read position
        // stays negative or turns positive within the span, and the slots wrap.
        EchoLine other = line;
        for (auto& v : other.samples)
            v = -2.0f * v + 0.5f;
        float readsB[64];
        for (int pattern = 0; pattern < 9; ++pattern)
        {
            const float fixed[] = { 1000.0f, 1000.5f, 1030.25f, 1999.75f, 2000.0f, 123456.5f, 16777215.0f };
            for (int k = 0; k < 64; ++k)
                distances[k] = pattern < 7 ? fixed[pattern] : pattern == 7 ? 1000.0f + random.nextFloat() * 990.0f : 5000.0f + (float) k * 15.25f;
            const float highest = *std::max_element (distances, distances + 64);
            EchoEngine::readSpanBeyondLine (line, other, distances, highest, reads, readsB, 61);
            for (int k = 0; k < 61; ++k)
            {
                const auto position = (writeIndex + (uint32_t) k) % 1000u;
                ASSERT_EQ (reads[k], line.readFractionalAt (position, distances[k])) << writeIndex << " / " << distances[k];
                ASSERT_EQ (readsB[k], other.readFractionalAt (position, distances[k])) << writeIndex << " / " << distances[k];
            }
        }
    }
}

TEST (EchoLine, ReadsFarBeyondTheLineStepLikeTheFormula)
{
    // Beyond 2^24 samples the indices are no longer whole floats: the conversion and each
    // step of one line length round, and the read lands where those steps take it (a
    // 64 s echo at 384 kHz reads 24576000 samples back). Each slot holds its own index so
    // a wrong landing shows as a wrong value.
    struct Case
    {
        uint32_t length;
        float distance;
    };
    const Case cases[] = {
        { 5760000, 24576000.0f },  // 15 s at 384 kHz, "32x" at 120 bpm
        { 5760000, 33554432.0f },  // 2^25
        { 5760000, 1.0e9f },
        { 1440000, 98304000.0f },  // 15 s at 96 kHz, "32x" at 30 bpm
        { 120001, 20000001.0f },   // odd length: every step rounds
        { 999, 16777218.0f },
    };

    for (const auto& c : cases)
    {
        EchoLine line;
        line.resize (1000.0, c.length);
        for (uint32_t i = 0; i < c.length; ++i)
            line.samples[i] = (float) i;

        for (uint32_t writeIndex : { 0u, 1u, c.length / 2, c.length - 1 })
        {
            line.writeIndex = writeIndex;
            EXPECT_EQ (line.readFractional (c.distance), plainRead (line, c.distance))
                << c.length << " / " << c.distance << " / " << writeIndex;
        }
    }
}

TEST (EchoLine, DistanceZeroIsThePreviousSample)
{
    EchoLine line;
    line.resize (1000.0, 16);
    for (int i = 0; i < 20; ++i)
        line.write ((float) i);
    EXPECT_EQ (line.readFractional (0.0f), 19.0f);
    EXPECT_EQ (line.readFractional (3.0f), 16.0f);
    EXPECT_EQ (line.readFractional (2.5f), 16.5f);

    // Beyond length + writeIndex the fraction turns negative: the formula extrapolates.
    line.writeIndex = 2;
    const float far = line.readFractional (2.0f + 16.0f + 0.25f);
    EXPECT_EQ (far, plainRead (line, 18.25f));
}

TEST (EngineReference, WholeKilohertzRatesScaleMillisecondsInSinglePrecision)
{
    EXPECT_EQ (EchoEngine::wholeSamplesPerMs (48000.0), 48.0f);
    EXPECT_EQ (EchoEngine::wholeSamplesPerMs (384000.0), 384.0f);
    EXPECT_EQ (EchoEngine::wholeSamplesPerMs (44100.0), 0.0f);
    EXPECT_EQ (EchoEngine::wholeSamplesPerMs (88200.0), 0.0f);

    // Every float in the reverb's range of milliseconds (39 .. 255) at a few strides.
    for (double rate : { 8000.0, 16000.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        const float q = EchoEngine::wholeSamplesPerMs (rate);
        ASSERT_GT (q, 0.0f);
        for (float ms = 39.0f; ms < 255.0f; ms = std::nextafter (ms, 256.0f) + (ms - std::floor (ms)) * 1e-4f)
            ASSERT_EQ (ms * q, (float) ((double) ms * rate * 0.001)) << rate << " " << ms;
    }
}
