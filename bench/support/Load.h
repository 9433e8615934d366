#pragma once

// The machine's load beside a benchmark's figures: on a shared machine a ratio
// means little without it.
#include <cstdio>

namespace bench {

// The 1-minute load average (from /proc/loadavg), or -1 where there is none.
inline double loadAverage() {
    double load = -1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

}  // namespace bench
