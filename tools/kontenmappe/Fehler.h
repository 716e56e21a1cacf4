#pragma once

#include <stdexcept>
#include <string>

// A failure the user is told about on stderr; `status` becomes the exit status.
struct Fehler : std::runtime_error
{
    explicit Fehler(const std::string &meldung, int rueckgabe = 1)
        : std::runtime_error(meldung)
        , status(rueckgabe)
    {
    }
    int status;
};

// Exit status of a call with the wrong number or kind of arguments.
constexpr int aufruffehler = 2;
