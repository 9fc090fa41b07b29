#include <gtest/gtest.h>

#include "engine/EchoEngine.h"
#include "engine/FastMath.h"

#include "EngineTestSupport.h"

#include <cmath>

// The engine runs its per-sample path stage by stage over short chunks, reads its lines
// four at a time and runs the elliptic sections of both channels side by side. These
// tests hold it against a plain, sample-by-sample transcription of the same formulas.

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

/** An elliptic cascade sample by sample: every section, flushed after the sample or not. */
float cascade (EllipticLowpassCascade& filter, float x, bool flush)
{
    for (auto& section : filter.sections())
    {
        x = section.processSample (x);
        if (flush)
            section.snapToZero();
    }
    return x;
}

enum class Flush
{
    everySample,
    never
};

/** The engine, sample by sample, with plain reads. */
void plainProcess (EchoEngine& e, float* left, float* right, int numSamples, Flush flush)
{
    for (int n = 0; n < numSamples; ++n)
    {
        const bool flushNow = flush == Flush::everySample;

        for (size_t k = 0; k < 8; ++k)
        {
            auto& osc = e.reverbOscillators[k];
            osc.tickShape (2);
            const float m = (float) ((osc.output + 1.0) * 0.5) * 8.0f;
            e.reverbDelays[2 * k] = (float) ((m + EchoEngine::reverbBaseA[k]) * e.sampleRate * 0.001);
            e.reverbDelays[2 * k + 1] = (float) ((EchoEngine::reverbBaseB[k] - m) * e.sampleRate * 0.001);
        }

        const float L = left[n], R = right[n];
        const float mono = (L + R) * 0.5f;
        const float lvl = e.inputLevelSmoother.step();
        float xA = e.fullStereo ? L : mono;
        float xB = e.fullStereo ? R : mono;
        if (std::isnan (xA)) xA = 0.0f;
        if (std::isnan (xB)) xB = 0.0f;
        xA = std::min (xA, 20.4f);
        xB = std::min (xB, 20.4f);
        if (xA < -19.92f) xA = -19.92f;
        if (xB < -19.92f) xB = -19.92f;

        const float dir = e.directSmoother.step();
        const float l12 = e.tapLevelSmoothers[0].step();
        const float l34 = e.tapLevelSmoothers[1].step();
        const float l56 = e.tapLevelSmoothers[2].step();
        const float l78 = e.tapLevelSmoothers[3].step();
        const float fb = e.feedbackSmoother.step();
        const float ai = e.ageSmoother.step();
        const float d = e.delaySmoother.step();

        auto& line0 = e.echoLines[0];
        auto& line1 = e.echoLines[1];
        const float eA = e.echoTimeActive ? plainRead (line0, d) : 0.0f;
        const float eB = e.echoTimeActive ? plainRead (line1, d) : 0.0f;

        float t[8];
        for (int k = 0; k < 8; ++k)
        {
            const auto& line = k % 2 == 0 ? line0 : line1;
            const float r = e.echoOnly ? (k % 2 == 0 ? eA : eB) : plainRead (line, e.tapDelays[(size_t) k]);
            if (k == 5)
                t[k] = (e.brokenTap ? std::max ((1.0f - ai) * 0.944f, 0.0076f) : 1.0f) * r;
            else
                t[k] = e.tapGains[(size_t) k] * r;
        }

        const float iA = xA * lvl, iB = xB * lvl;
        const float dA = iA * dir, dB = iB * dir;

        float SA = 0.0f, SB = 0.0f;
        for (size_t k = 0; k < 8; ++k)
        {
            SA += e.reverbTapGain * plainRead (line0, e.reverbDelays[2 * k]);
            SB += e.reverbTapGain * plainRead (line1, e.reverbDelays[2 * k + 1]);
        }
        const float loA = e.reverbLowFilters[0].tick (SA);
        const float bA = e.reverbHighFilters[0].tick (SA - loA);
        const float loB = e.reverbLowFilters[1].tick (SB);
        const float bB = e.reverbHighFilters[1].tick (SB - loB);

        const float sources[2] = { e.reverbMode ? bA : eA, e.reverbMode ? bB : eB };
        const float inputs[2] = { iA, iB };
        float bands[2];
        for (size_t ch = 0; ch < 2; ++ch)
        {
            float w = e.inputFilters[ch].tick (inputs[ch]) + fb * sources[ch];
            w = cascade (e.antiAliasFilters[ch], w, flushNow);
            const float lo = e.lowCutFilters[ch].tick (w);
            bands[ch] = e.highCutFilters[ch].tick (w - lo);
        }

        const float x = bands[0] + bands[1];
        if (std::isnan (e.meterEnvelope)) e.meterEnvelope = 0.0f;
        const float c = x > e.meterEnvelope ? e.meterAttack : e.meterRelease;
        e.meterEnvelope = (float) ((double) (e.meterEnvelope * c) + (double) x * (1.0 - (double) c));
        if (std::isnan (e.meterEnvelope)) e.meterEnvelope = 0.0f;
        e.meterLevel = e.meterEnvelope;

        float values[2];
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const float sat = 2.0f * fastmath::tanh (e.saturationFilters[ch].tick (bands[ch]) * 0.5f);
            const float r1 = e.ditherRandom.nextFloat();
            const float r2 = e.ditherRandom.nextFloat();
            const float y = ((r1 + r2) * 2.0f * 0.000244140625f + sat) * 2047.0f;
            int level = (int) std::floor (y);
            if (y - std::floor (y) >= 0.5f)
                level = (int) std::ceil (y);
            level = std::min (level, 2047);
            if (level < -2046)
                level = -2047;
            const float q = (float) level / 2047.0f;
            const float v = q * ai + sat * (1.0f - ai);
            values[ch] = cascade (e.reconstructionFilters[ch], v, flushNow);
        }
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& line = e.echoLines[ch];
            line.samples[line.writeIndex] = values[ch];
            if (++line.writeIndex == line.length)
                line.writeIndex = 0;
        }

        const float sumA = t[0] * l12 + t[2] * l34 + t[4] * l56 + t[6] * l78;
        const float sumB = t[1] * l12 + t[3] * l34 + t[5] * l56 + t[7] * l78;
        const float m = e.dryMixOn ? 1.0f : 0.0f;
        float wA = e.outputShelves[0].tick (sumA) * m;
        float wB = e.outputShelves[1].tick (sumB) * m;
        if (e.duckingOn)
        {
            wA = e.duckers[0].processSample (dA, wA);
            wB = e.duckers[1].processSample (dB, wB);
        }
        left[n] = dA + (wA - e.dcFilters[0].tick (wA));
        right[n] = dB + (wB - e.dcFilters[1].tick (wB));
    }
}

struct Settings
{
    bool reverb = true, echoOnly = false, brokenTap = true, fullStereo = true, ducking = true;
    float echoSamples = 4410.0f, feedback = 0.9f, age = 0.5f;
};

void configure (EchoEngine& e, double rate, const Settings& s)
{
    e.prepare (rate);
    e.ditherRandom.setSeed (99);
    e.powerOn = true;
    e.reverbMode = s.reverb;
    e.echoOnly = s.echoOnly;
    e.brokenTap = s.brokenTap;
    e.fullStereo = s.fullStereo;
    e.duckingOn = s.ducking;
    e.dryMixOn = true;
    e.echoTimeActive = true;
    e.reverbTapGain = 0.329f;
    e.setDelayProgram (5, false);
    e.setCutFilters (0.3f, 0.7f);
    e.delaySmoother.target = s.echoSamples;
    e.feedbackSmoother.target = s.feedback;
    e.ageSmoother.target = s.age;
    e.inputLevelSmoother.target = 0.8f;
    e.directSmoother.target = 0.6f;
    for (auto& level : e.tapLevelSmoothers)
        level.target = 0.7f;
    for (auto& ducker : e.duckers)
    {
        ducker.setThreshold (-30.0f);
        ducker.setRelease (100.0f);
    }
}

/** Runs the engine and the transcription side by side; returns the largest difference
    between their outputs (relative to 1 or to the sample's size). */
double largestDifference (double rate, const Settings& settings, int length, Flush flush)
{
    auto fast = std::make_unique<EchoEngine>();
    auto plain = std::make_unique<EchoEngine>();
    configure (*fast, rate, settings);
    configure (*plain, rate, settings);

    auto left = enginetest::noise (length, 1, 0.7f);
    auto right = enginetest::noise (length, 2, 0.7f);
    auto plainLeft = left, plainRight = right;

    const juce::ScopedNoDenormals noDenormals;
    for (int start = 0; start < length; start += 256)
    {
        const int n = std::min (256, length - start);
        fast->process (left.data() + start, right.data() + start, n);
        plainProcess (*plain, plainLeft.data() + start, plainRight.data() + start, n, flush);
    }

    double largest = 0.0;
    for (size_t i = 0; i < left.size(); ++i)
    {
        largest = std::max (largest, std::abs ((double) left[i] - plainLeft[i]) / std::max (1.0, std::abs ((double) plainLeft[i])));
        largest = std::max (largest, std::abs ((double) right[i] - plainRight[i]) / std::max (1.0, std::abs ((double) plainRight[i])));
    }
    EXPECT_EQ (fast->meterLevel.load(), plain->meterLevel.load());
    return largest;
}

void expectSameOutput (double rate, const Settings& settings, int length)
{
    EXPECT_EQ (largestDifference (rate, settings, length, Flush::everySample), 0.0);
}
} // namespace

TEST (EngineReference, LoopMatchesThePlainFormulasWithEveryStageActive)
{
    expectSameOutput (44100.0, Settings {}, 44100);
}

TEST (EngineReference, LoopMatchesInEchoModeAndEchoOnly)
{
    Settings echo;
    echo.reverb = false;
    echo.fullStereo = false;
    expectSameOutput (48000.0, echo, 24000);

    Settings echoOnly = echo;
    echoOnly.echoOnly = true;
    echoOnly.brokenTap = false;
    echoOnly.ducking = false;
    echoOnly.age = 0.0f;
    expectSameOutput (96000.0, echoOnly, 24000);
}

TEST (EngineReference, LoopMatchesWithAnEchoLongerThanTheLine)
{
    // 64 s at 8 kHz: the read position stays negative after its single correction.
    Settings beyond;
    beyond.reverb = false;
    beyond.echoSamples = 64000.0f * 8.0f;
    expectSameOutput (8000.0, beyond, 40000);
}

TEST (EngineReference, FlushingPerPieceDiffersFromPerSampleOnlyInTheLastPlaces)
{
    // With Age at 100 % the quantiser does not reach the lines, so nothing can turn a
    // difference in the last places into a whole quantiser step; with moderate feedback
    // the loop does not run into the saturator, where any difference would grow.
    Settings settings;
    settings.age = 1.0f;
    settings.feedback = 0.2f;
    EXPECT_LT (largestDifference (44100.0, settings, 44100, Flush::everySample), 1e-6);

    Settings echo = settings;
    echo.reverb = false;
    echo.echoOnly = true;
    EXPECT_LT (largestDifference (48000.0, echo, 24000, Flush::everySample), 1e-6);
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
