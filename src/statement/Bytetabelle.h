#pragma once

#include <QSysInfo>

#include <array>
#include <optional>

// iconv's name for UCS-4 in the host's byte order. glibc's is WCHAR_T, its
// own internal form, which saves it a second step.
#ifdef __GLIBC__
inline constexpr const char *ucs4Kodierung = "WCHAR_T";
#else
inline constexpr const char *ucs4Kodierung
    = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UCS-4LE" : "UCS-4BE";
#endif

// What iconv makes of each byte value in the single-byte encoding `iconvName`,
// U+FFFD for a byte it rejects. Empty when iconv lacks the encoding, or reads
// a byte as anything but one character below U+10000: such an encoding cannot
// be read byte by byte.
std::optional<std::array<char16_t, 256>> bytetabelle(const char *iconvName);
