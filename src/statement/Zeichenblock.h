#pragma once

#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <cstring>

// Eight characters at a time in vector registers, for the loops that touch
// every character of a statement. GCC and Clang turn these vector types into
// SSE2 or NEON code without processor-specific intrinsics.
namespace Zeichenblock {

using Utf16 = std::uint16_t __attribute__((vector_size(16)));
using Ucs4 = std::uint32_t __attribute__((vector_size(32)));
constexpr qsizetype breite = 8;

// The same character in all eight places.
inline Utf16 ueberall(char16_t c) { return Utf16 { c, c, c, c, c, c, c, c }; }

inline Utf16 lade(const char16_t *p)
{
    Utf16 b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

inline void speichere(char16_t *p, Utf16 b) { std::memcpy(p, &b, sizeof b); }

// The result of comparing a Utf16 block: 16 bits per character, all set where
// the comparison held.
struct Treffer
{
    template <typename Vergleich> explicit Treffer(Vergleich vergleich)
    {
        static_assert(sizeof(vergleich) == sizeof(bits));
        std::memcpy(bits, &vergleich, sizeof bits);
    }

    bool keiner() const { return (bits[0] | bits[1]) == 0; }
    // Index of the first character that matched; only when there is one.
    int erster() const
    {
        return bits[0] ? std::countr_zero(bits[0]) / 16 : 4 + std::countr_zero(bits[1]) / 16;
    }
    int anzahl() const { return summe(bits[0], bits[1]); }
    // Matches among the first `n` characters (0..7).
    int anzahlVor(int n) const
    {
        const auto vor = [](int lanes) { return (std::uint64_t(1) << (16 * lanes)) - 1; };
        return n < 4 ? summe(bits[0] & vor(n), 0) : summe(bits[0], bits[1] & vor(n - 4));
    }

    std::uint64_t bits[2];

private:
    // Adds up the lowest bit of each 16-bit lane.
    static int summe(std::uint64_t vorn, std::uint64_t hinten)
    {
        constexpr std::uint64_t eins = 0x0001'0001'0001'0001;
        return int((((vorn & eins) + (hinten & eins)) * eins) >> 48);
    }
};

// Sixteen bytes at a time, for text kept one byte per character.
using Byteblock = std::uint8_t __attribute__((vector_size(16)));
constexpr qsizetype byteBreite = 16;

inline Byteblock ueberallByte(char c)
{
    const auto b = std::uint8_t(c);
    return Byteblock { b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b };
}

inline Byteblock ladeBytes(const char *p)
{
    Byteblock b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

inline void speichereBytes(char *p, Byteblock b) { std::memcpy(p, &b, sizeof b); }

// The result of comparing a Utf16 block as bit 8 * i for character i, so that
// a loop can go from match to match.
template <typename Vergleich> std::uint64_t einBitJeTreffer(Vergleich vergleich)
{
    using Acht = std::int8_t __attribute__((vector_size(breite)));
    const Acht schmal = __builtin_convertvector(vergleich, Acht);
    std::uint64_t bits;
    std::memcpy(&bits, &schmal, sizeof bits);
    return bits & 0x0101'0101'0101'0101;
}

// The result of comparing a Byteblock: 8 bits per byte, all set where the
// comparison held.
struct Bytetreffer
{
    template <typename Vergleich> explicit Bytetreffer(Vergleich vergleich)
    {
        static_assert(sizeof(vergleich) == sizeof(bits));
        std::memcpy(bits, &vergleich, sizeof bits);
    }

    bool keiner() const { return (bits[0] | bits[1]) == 0; }
    // Index of the first byte that matched; only when there is one.
    int erster() const { return bits[0] ? std::countr_zero(bits[0]) / 8 : 8 + std::countr_zero(bits[1]) / 8; }
    int anzahl() const { return summe(bits[0]) + summe(bits[1]); }
    // Matches among the first `n` bytes (0..15).
    int anzahlVor(int n) const
    {
        const auto vor = [](int lanes) {
            return lanes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * lanes)) - 1;
        };
        return n < 8 ? summe(bits[0] & vor(n)) : summe(bits[0]) + summe(bits[1] & vor(n - 8));
    }

    std::uint64_t bits[2];

private:
    // Adds up the lowest bit of each byte.
    static int summe(std::uint64_t bytes)
    {
        constexpr std::uint64_t eins = 0x0101'0101'0101'0101;
        return int(((bytes & eins) * eins) >> 56);
    }
};

// Whether the eight bytes at `p` are all ASCII.
inline bool asciiAcht(const char *p)
{
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    return (bits & 0x8080'8080'8080'8080) == 0;
}

// Widens eight bytes to eight UTF-16 units when all of them are ASCII;
// otherwise stores nothing and returns false.
inline bool asciiBreit(const char *ein, char16_t *aus)
{
    using Bytes = std::uint8_t __attribute__((vector_size(8)));
    Bytes b;
    std::memcpy(&b, ein, sizeof b);
    std::uint64_t bits;
    std::memcpy(&bits, &b, sizeof bits);
    if (bits & 0x8080'8080'8080'8080)
        return false;
    speichere(aus, __builtin_convertvector(b, Utf16));
    return true;
}

// Stores eight characters as eight UTF-16 units when all of them lie below
// U+10000; otherwise stores nothing and returns false. Taking pointers keeps the
// 32-byte vector out of function signatures, whose ABI depends on AVX.
inline bool schmalSpeichern(const char32_t *ein, char16_t *aus)
{
    Ucs4 b;
    std::memcpy(&b, ein, sizeof b);
    const Ucs4 oben = b >> 16;
    std::uint64_t bits[4];
    std::memcpy(bits, &oben, sizeof bits);
    if ((bits[0] | bits[1] | bits[2] | bits[3]) != 0)
        return false;
    speichere(aus, __builtin_convertvector(b, Utf16));
    return true;
}

} // namespace Zeichenblock
