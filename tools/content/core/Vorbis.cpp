/*
 * Samples pass through the analysis state into blocks, from blocks into packets and from packets
 * into Ogg pages, which are appended to the result. Three header packets go first, then the audio
 * in chunks, and a zero-length write ends the stream so that the encoder gives up what it still
 * holds.
 */
#include "core/Vorbis.h"

#include <algorithm>
#include <stdexcept>

#include <vorbis/vorbisenc.h>

namespace content {

namespace {

// A page only points into memory the stream owns and reuses in later calls, so its two parts are
// copied out at once.
void append(Bytes& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

Bytes oggVorbis(const std::vector<float>& samples, int rate, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refuses its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x76656c6b);

    Bytes out;
    ogg_page page;
    ogg_packet packet;
    {
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        // The audio starts on a page of its own.
        while (ogg_stream_flush(&stream, &page) != 0) append(out, page);
    }
    constexpr std::size_t CHUNK = 1024;
    for (std::size_t at = 0;; at += CHUNK) {
        // For 2500 samples n runs 1024, 1024, 452, 0, and for no samples it is 0 at once. The test
        // on `at` keeps the unsigned subtraction from wrapping.
        const std::size_t n = at < samples.size() ? std::min(CHUNK, samples.size() - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0: the end of the samples
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here: the block goes to the bitrate manager, which hands out
            // the finished packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) append(out, page);

    // The info goes last because the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace content
