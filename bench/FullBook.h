#pragma once
// The benchmark's database: a phone book of N entries (32,767 at full size) with three numbers
// each (every fifth entry's third one international, in E.164 form) and realistic names, many
// sharing a last name; a second phone book; 50 small ones.
#include <QString>

struct FullBook {
    static constexpr const char *kBig = "Contacts";
    static constexpr const char *kSecond = "Second";
    // Builds the template file once per process; returns its directory (with trailing '/').
    static QString templateDir(int entries);
    // A fresh copy of the template in a new directory; returns that directory.
    static QString freshCopy(int entries);
    static int entries(); // from ONDREVO_BENCH_ENTRIES, 32767 when unset
};
