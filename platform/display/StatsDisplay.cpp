#include "display/StatsDisplay.h"

#include <cstdio>
#include <map>

#include "display/Painter.h"

namespace display {

namespace {
// 3 × 5 glyphs, one row of three bits per entry, top row first.
const std::map<char, uint16_t>& glyphs() {
    static const std::map<char, uint16_t> g = [] {
        const std::map<char, const char*> rows = {
            {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
            {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
            {'6', "111100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"},
            {'9', "111101111001111"}, {'A', "010101111101101"}, {'B', "110101110101110"},
            {'C', "111100100100111"}, {'D', "110101101101110"}, {'F', "111100110100100"},
            {'P', "111101111100100"}, {'R', "110101110101101"}, {'S', "111100111001111"},
            {'T', "111010010010010"}, {'V', "101101101101010"}, {'W', "101101111111101"},
            {'X', "101101010101101"}, {'.', "000000000000010"}, {':', "000010000010000"},
            {' ', "000000000000000"}};
        std::map<char, uint16_t> out;
        for (const auto& [c, bits] : rows) {
            uint16_t v = 0;
            for (int i = 0; i < 15; ++i)
                if (bits[i] == '1') v |= uint16_t(1u << i);
            out[c] = v;
        }
        return out;
    }();
    return g;
}
constexpr float kPixel = 2;
}  // namespace

StatsDisplay::StatsDisplay() {
    setTouchable(false);
    setText("FPS");
}

void StatsDisplay::setText(const std::string& text) {
    text_ = text;
    std::vector<MeshVertex> v;
    std::vector<uint16_t> idx;
    auto block = [&](float x, float y, float w, float h, uint32_t color, float alpha) {
        const auto base = static_cast<uint16_t>(v.size());
        for (int i = 0; i < 4; ++i) {
            MeshVertex m;
            m.x = x + (i & 1 ? w : 0);
            m.y = y + (i & 2 ? h : 0);
            m.color = color;
            m.alpha = alpha;
            v.push_back(m);
        }
        idx.insert(idx.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1), uint16_t(base + 3),
                               uint16_t(base + 2)});
    };
    const float advance = 4 * kPixel;
    block(0, 0, text.size() * advance + kPixel, 7 * kPixel, 0x000000, 0.6f);
    for (std::size_t i = 0; i < text.size() && v.size() < 60000; ++i) {
        auto g = glyphs().find(text[i]);
        if (g == glyphs().end()) continue;
        for (int bit = 0; bit < 15; ++bit)
            if (g->second & (1u << bit))
                block(kPixel + i * advance + (bit % 3) * kPixel, kPixel + (bit / 3) * kPixel, kPixel, kPixel, 0xFFFFFF,
                      1);
    }
    setGeometry(std::move(v), std::move(idx));
}

void StatsDisplay::update(double seconds, const RenderStats& stats) {
    elapsed_ += seconds;
    ++frames_;
    if (elapsed_ >= 0.5) {
        fps_ = frames_ / elapsed_;
        elapsed_ = 0;
        frames_ = 0;
    }
    char line[96];
    std::snprintf(line, sizeof line, "FPS %.0f  DRW %d  BAT %d  VTX %d", fps_, stats.drawCalls, stats.batches,
                  stats.vertices);
    if (text_ != line) setText(line);
}

}  // namespace display
