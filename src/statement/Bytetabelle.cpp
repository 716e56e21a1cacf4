/*
 * Builds a byte-to-UTF-16 table by passing each of the 256 byte values, one at a time, through a
 * single iconv descriptor into UCS-4 in host order. The output has room for two code points, so a
 * byte that yields more than one is noticed.
 */
#include "statement/Bytetabelle.h"

#include <QChar>

#include <cerrno>
#include <iconv.h>

#ifdef __GLIBC__
// glibc's WCHAR_T output is read as char32_t, so the two sizes must match.
static_assert(sizeof(wchar_t) == sizeof(char32_t));
#endif

std::optional<std::array<char16_t, 256>> bytetabelle(const char *iconvName)
{
    const iconv_t cd = iconv_open(ucs4Kodierung, iconvName);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::array<char16_t, 256> tabelle {};
    bool lesbar = true;
    for (int byte = 0; byte < 256 && lesbar; ++byte) {
        char ein = char(byte);
        char *einZeiger = &ein;
        size_t einRest = 1;
        char32_t zeichen[2] = {};
        char *aus = reinterpret_cast<char *>(zeichen);
        size_t ausRest = sizeof zeichen;
        const size_t r = iconv(cd, &einZeiger, &einRest, &aus, &ausRest);
        // errno is saved before the reset call below can change it.
        const int fehler = errno;
        // Resets the descriptor's state so one byte's conversion cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t erhalten = (sizeof zeichen - ausRest) / sizeof(char32_t);
        // A byte rejected outright becomes U+FFFD. Any other failure, two code points, or one
        // above U+FFFF refuses the whole table, and the loop stops at that byte.
        if (r == size_t(-1) && fehler == EILSEQ && erhalten == 0)
            tabelle[byte] = QChar::ReplacementCharacter;
        else if (r == size_t(-1) || erhalten != 1 || zeichen[0] > 0xFFFF)
            lesbar = false;
        else
            tabelle[byte] = char16_t(zeichen[0]);
    }
    iconv_close(cd);
    if (!lesbar)
        return std::nullopt;
    return tabelle;
}
