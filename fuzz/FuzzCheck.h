#pragma once
// The check the fuzz targets make of what must hold for every input (a record that reads writes
// again alike, a copy writes the same bytes, ...). A failed check prints the program's name and
// what failed, and aborts: libFuzzer and the corpus replay both report that as a finding.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
        std::abort();
    }
}
