/*
 * Shortens texts quoted in messages to at most 80 bytes plus an ellipsis, without splitting a
 * UTF-8 character.
 */
#include "Meldungstext.h"

namespace {

constexpr std::size_t hoechstens = 80;

bool istFolgebyte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

} // namespace

std::string kurz(const std::string &text)
{
    if (text.size() <= hoechstens)
        return text;
    std::size_t ende = hoechstens;
    // If byte 80 continues a character that starts at byte 79, ende stops at 79 and that character
    // is dropped whole.
    while (ende > 0 && istFolgebyte(text[ende]))
        --ende;
    return text.substr(0, ende) + "…";
}
