#pragma once

#include <string>

#include "display/Mesh.h"

namespace display {

struct RenderStats;

// A small debug overlay: frames per second and the last frame's draw calls,
// batches and vertices, drawn with a built-in block font (no assets needed).
class StatsDisplay : public Mesh {
public:
    StatsDisplay();
    // Seconds since the last update and the finished frame's statistics.
    void update(double seconds, const RenderStats& stats);
    const std::string& text() const { return text_; }
    // Writes `text` (digits, upper-case letters of the labels, space, '.', ':') as blocks.
    void setText(const std::string& text);

private:
    std::string text_;
    double elapsed_ = 0;
    int frames_ = 0;
    double fps_ = 0;
};

}  // namespace display
