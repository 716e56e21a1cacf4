#pragma once

#include <string>

// A text as quoted in a message: long texts are cut, at a character
// boundary, so that a 100 KB field does not flood the terminal.
std::string kurz(const std::string &text);
