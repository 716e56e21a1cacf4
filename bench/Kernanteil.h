#pragma once

#include <QString>

#include <algorithm>
#include <sys/resource.h>

// What the kernel did during a measured part: minor page faults (a fresh page
// filled with zeros) and system time. Where a figure differs between machines,
// these say why: on a virtual machine each fault costs several microseconds.
struct Kernanteil
{
    long seitenfehler = 0;
    double systemMs = 0;

    // So far, for this process or (RUSAGE_CHILDREN) the children waited for.
    static Kernanteil bisher(int wer = RUSAGE_SELF)
    {
        rusage nutzung {};
        getrusage(wer, &nutzung);
        return { nutzung.ru_minflt, nutzung.ru_stime.tv_sec * 1e3 + nutzung.ru_stime.tv_usec / 1e3 };
    }
    Kernanteil operator-(const Kernanteil &vorher) const
    {
        return { seitenfehler - vorher.seitenfehler, systemMs - vorher.systemMs };
    }
    // The smaller of each, for a best of several runs.
    Kernanteil kleinster(const Kernanteil &anderer) const
    {
        return { std::min(seitenfehler, anderer.seitenfehler), std::min(systemMs, anderer.systemMs) };
    }
    QString text() const
    {
        return QString::asprintf("%ld Seitenfehler, %.1f ms Systemzeit", seitenfehler, systemMs);
    }
};
