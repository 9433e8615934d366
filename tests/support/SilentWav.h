#pragma once

#include <cstdint>

#include "runtime/Crypto.h"

namespace testsupport {

// A mono 16-bit PCM RIFF/WAVE file of silence lasting `ms`: enough for the
// audio output (only the header matters to the silent one).
inline runtime::Bytes silentWav(int ms, uint32_t rate = 1000) {
    const uint32_t byteRate = rate * 2, dataSize = byteRate * uint32_t(ms) / 1000;
    runtime::Bytes b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF"), put(36 + dataSize, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(rate, 4);
    put(byteRate, 4), put(2, 2), put(16, 2), tag("data"), put(dataSize, 4);
    b.resize(b.size() + dataSize);
    return b;
}

}  // namespace testsupport
