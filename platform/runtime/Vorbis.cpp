/*
 * Reads Ogg Vorbis bytes through stb_vorbis and writes decoded samples back out as a WAVE file.
 * The length query and the full decode both start from the same opening step and check the
 * stream's header before using its numbers. A decoded `Pcm16` can go straight to the WAVE writer,
 * which works from its rate, channel count and samples alone.
 */
#include "runtime/Vorbis.h"

#include <climits>
#include <cstring>
#include <memory>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace runtime {

namespace {

constexpr int MAX_RATE = 192000;

struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using Decoder = std::unique_ptr<stb_vorbis, Closer>;

// Null stands for each kind of refusal: no Ogg signature, a size that does not fit stb's `int`
// length, or headers stb cannot open. The decoder reads from `data` in place, so `data` must
// outlive it.
Decoder open(const Bytes& data) {
    if (!isOgg(data) || data.size() > std::size_t(INT_MAX)) return nullptr;
    int error = 0;
    return Decoder(stb_vorbis_open_memory(data.data(), int(data.size()), &error, nullptr));
}

// Low byte first, as WAVE wants: `put32` of 0x01020304 gives 04 03 02 01.
void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

}  // namespace

bool isOgg(const Bytes& data) { return data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0; }

int64_t vorbisLengthMs(const Bytes& data) {
    Decoder v = open(data);
    if (!v) return -1;
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    if (info.sample_rate == 0 || info.sample_rate > unsigned(MAX_RATE) || info.channels < 1) return -1;
    const uint64_t frames = stb_vorbis_stream_length_in_samples(v.get());
    if (frames == 0 || frames * uint64_t(info.channels) > VORBIS_MAX_SAMPLES) return -1;
    // The sample bound above keeps the product far from overflow; 44100 frames at 22050 Hz give
    // 2000 ms.
    return int64_t(frames * 1000 / info.sample_rate);
}

std::optional<Pcm16> decodeVorbis(const Bytes& data, std::string* why) {
    auto fail = [why](const char* what) -> std::optional<Pcm16> {
        if (why) *why = what;
        return std::nullopt;
    };
    Decoder v = open(data);
    if (!v) return fail("not an Ogg Vorbis file");
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    if (info.channels < 1 || info.channels > 2) return fail("it has more than two channels");
    if (info.sample_rate == 0 || info.sample_rate > unsigned(MAX_RATE)) return fail("its sample rate is out of range");
    // The bound counts samples of all channels, so stereo gets half the frames: 16777216 instead
    // of 33554432.
    const std::size_t maxFrames = VORBIS_MAX_SAMPLES / std::size_t(info.channels);
    Pcm16 pcm;
    pcm.rate = int(info.sample_rate);
    pcm.channels = info.channels;
    // The last page's position gives the length; the buffer grows past it only
    // for a stream that lies about it, and never past the bound.
    const std::size_t expected = std::min<std::size_t>(stb_vorbis_stream_length_in_samples(v.get()), maxFrames);
    pcm.samples.reserve(expected * std::size_t(info.channels));
    constexpr int CHUNK = 4096;
    short buffer[CHUNK * 2];
    while (true) {
        // The last argument counts shorts, while the result counts frames: a stereo call offers
        // 8192 shorts and yields at most 4096 frames.
        const int frames = stb_vorbis_get_samples_short_interleaved(v.get(), info.channels, buffer, CHUNK * info.channels);
        if (frames <= 0) break;
        // Checked before the insert, so the samples never exceed the bound.
        if (pcm.frames() + std::size_t(frames) > maxFrames) return fail("it is too long");
        pcm.samples.insert(pcm.samples.end(), buffer, buffer + std::size_t(frames) * std::size_t(info.channels));
    }
    if (pcm.samples.empty()) return fail("it holds no samples");
    return pcm;
}

Bytes wavOfPcm(const Pcm16& pcm) {
    const uint32_t dataBytes = uint32_t(pcm.samples.size() * sizeof(int16_t));
    const uint32_t channels = uint32_t(pcm.channels), rate = uint32_t(pcm.rate);
    Bytes out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header, then the samples.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // integer PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (int16_t s : pcm.samples) put16(out, uint16_t(s));
    return out;
}

}  // namespace runtime
