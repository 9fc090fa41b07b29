#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

// The title and question of the Reset box. They are kept in the program only scrambled
// (scrambled while compiling, the plain text is never stored) and are built just before
// the box is shown.
namespace orvanta::resetbox
{

template <std::size_t N>
struct ScrambledText
{
    std::array<unsigned char, N - 1> bytes {};
};

constexpr unsigned char keyByte (std::size_t i) noexcept
{
    return (unsigned char) ((0x5a + 29 * i) & 0xff);
}

template <std::size_t N>
constexpr ScrambledText<N> scramble (const char (&text)[N]) noexcept
{
    ScrambledText<N> result;

    for (std::size_t i = 0; i + 1 < N; ++i)
        result.bytes[i] = (unsigned char) ((unsigned char) text[i] ^ keyByte (i));

    return result;
}

template <std::size_t N>
juce::String unscramble (const ScrambledText<N>& scrambled)
{
    // The scrambled bytes are constants the optimiser can see; read through a volatile view
    // it has to load them at run time, so it cannot fold the unscrambling back into the
    // plain text while compiling.
    const volatile unsigned char* bytes = scrambled.bytes.data();
    std::array<char, N> plain {};

    for (std::size_t i = 0; i + 1 < N; ++i)
        plain[i] = (char) (bytes[i] ^ keyByte (i));

    return juce::String::fromUTF8 (plain.data(), (int) (N - 1));
}

inline constexpr auto title = scramble ("Reset preset?");
inline constexpr auto question = scramble ("Do you want to reload the preset and discard your changes?");

} // namespace orvanta::resetbox
