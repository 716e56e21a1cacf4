#pragma once

// A broken invariant stops the run the way a crash does, so that libFuzzer
// keeps the input that caused it.
inline void pruefe(bool bedingung)
{
    if (!bedingung)
        __builtin_trap();
}
