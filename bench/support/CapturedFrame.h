#pragma once

// The raw side of the frame benchmarks, drawn from what the game's own frame
// sends to the GPU: one frame of the display tree is painted once through a
// backend that then only records, and every draw it would make (its triangles,
// their texture coordinates and colours, its texture and blend mode, in order)
// is kept. The game's side paints through the same painter and backend, passing
// everything through, so both sides draw the same textures, uploaded once.
// `RawFrames` then draws those same draws straight through GL from one vertex
// and one index buffer filled once, indexed as the game draws them (four
// vertices a quad, 16-bit indices from each draw's first vertex): the GPU's
// share of the frame, without the tree's walk, the batching and the upload of
// vertices that the game's frame pays for.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "display/DisplayHost.h"
#include "display/ForwardingBackend.h"
#include "display/Painter.h"
#include "display/RenderBackend.h"
#include "display/Stage.h"

namespace bench {

// One draw of a captured frame: `count` indices from `indexFirst` in the
// frame list's index buffer, three a triangle, each counted from the draw's
// vertex `first` in its vertex buffer; vertices in the window's points
// (top-left origin).
struct CapturedDraw {
    GLint first = 0;
    GLsizei count = 0;
    GLsizei indexFirst = 0;
    display::TextureHandle texture = 0;
    display::BlendMode blend = display::BlendMode::Normal;
};

// Every frame's draws, all in one vertex list and one index list.
struct CapturedFrames {
    std::vector<display::GpuVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<std::vector<CapturedDraw>> frames;
};

// The game's frame on the host's backend, through one painter that lives as long
// as the scene: every texture is uploaded once, with its pixels, to the one GPU
// (a texture keeps its handle for one backend: a second painter of its own would
// make each texture anew, empty, at every change of painter). Everything goes
// through to the host's backend, except while a frame is recorded: then the
// draws into the window are recorded instead of made, and draws into a texture
// (a filter's passes) are left out.
class CapturingBackend : public display::ForwardingBackend {
public:
    CapturingBackend(std::shared_ptr<display::RenderBackend> inner, int width, int height)
        : ForwardingBackend(std::move(inner)), width_(width), height_(height) {}
    // Records the next draws as a new frame of `out`; null: draws go through.
    void record(CapturedFrames* out) {
        out_ = out;
        if (out_) out_->frames.emplace_back();
    }
    void bindRenderTarget(display::RenderTargetHandle t) override {
        boundTarget_ = t;
        if (!out_) ForwardingBackend::bindRenderTarget(t);
    }
    void setViewport(int x, int y, int w, int h) override {
        if (!out_) ForwardingBackend::setViewport(x, y, w, h);
    }
    void setProjection(float sx, float sy, float ox, float oy) override {
        sx_ = sx;
        sy_ = sy;
        ox_ = ox;
        oy_ = oy;
        if (!out_) ForwardingBackend::setProjection(sx, sy, ox, oy);
    }
    void clear(float r, float g, float b, float a) override {
        if (!out_) ForwardingBackend::clear(r, g, b, a);
    }
    void clearStencil() override {
        if (!out_) ForwardingBackend::clearStencil();
    }
    void setScissor(bool on, int x, int y, int w, int h) override {
        if (!out_) ForwardingBackend::setScissor(on, x, y, w, h);
    }
    void setStencil(display::StencilMode mode, int ref) override {
        if (!out_) ForwardingBackend::setStencil(mode, ref);
    }
    void copyToTexture(display::TextureHandle t, int x, int y, int w, int h) override {
        if (!out_) ForwardingBackend::copyToTexture(t, x, y, w, h);
    }
    std::vector<uint8_t> readPixels(int x, int y, int w, int h) override {
        if (!out_) return ForwardingBackend::readPixels(x, y, w, h);
        return std::vector<uint8_t>(std::size_t(w) * std::size_t(h) * 4);
    }
    void finish() override {
        if (!out_) ForwardingBackend::finish();
    }
    void submit() override {
        if (!out_) ForwardingBackend::submit();
    }
    void draw(const display::DrawCommand& c) override {
        if (!out_) return ForwardingBackend::draw(c);
        if (boundTarget_ != 0) return;
        auto put = [&](std::size_t i) {
            display::GpuVertex v = c.vertices[i];
            // Target space through the frame's projection to clip space, then to window points.
            const float cx = v.x * sx_ + ox_, cy = v.y * sy_ + oy_;
            v.x = (cx + 1) * 0.5f * float(width_);
            v.y = (1 - cy) * 0.5f * float(height_);
            out_->vertices.push_back(v);
        };
        // One draw from `from` of `n` vertices, with its indices (relative to
        // its first vertex) written by `index`.
        auto record = [&](std::size_t from, std::size_t n, auto&& index) {
            CapturedDraw d;
            d.first = static_cast<GLint>(out_->vertices.size());
            d.indexFirst = static_cast<GLsizei>(out_->indices.size());
            d.texture = c.program == display::Program::Colored ? 0 : c.texture;
            d.blend = c.blendMode;
            for (std::size_t i = 0; i < n; ++i) put(from + i);
            index(out_->indices);
            d.count = static_cast<GLsizei>(out_->indices.size()) - d.indexFirst;
            if (d.count > 0) out_->frames.back().push_back(d);
        };
        if (c.quads) {
            // As the backend draws them: 16-bit indices, so at most this many quads a draw.
            constexpr std::size_t kQuadsPerDraw = 65536 / 4;
            const std::size_t quads = c.vertexCount / 4;
            for (std::size_t first = 0; first < quads; first += kQuadsPerDraw) {
                const std::size_t n = std::min(kQuadsPerDraw, quads - first);
                record(first * 4, n * 4, [n](std::vector<uint16_t>& out) {
                    for (std::size_t q = 0; q < n; ++q)
                        for (std::size_t k : {0, 1, 2, 1, 3, 2}) out.push_back(static_cast<uint16_t>(q * 4 + k));
                });
            }
        } else if (c.indices) {
            record(0, c.vertexCount, [&c](std::vector<uint16_t>& out) {
                out.insert(out.end(), c.indices, c.indices + c.indexCount);
            });
        } else {
            for (std::size_t first = 0; first < c.vertexCount; first += 65535) {
                const std::size_t n = std::min<std::size_t>(65535, c.vertexCount - first);
                record(first, n, [n](std::vector<uint16_t>& out) {
                    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<uint16_t>(i));
                });
            }
        }
    }

private:
    int width_, height_;
    CapturedFrames* out_ = nullptr;
    display::RenderTargetHandle boundTarget_ = 0;
    float sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
};

// Paints `host`'s stage as the host's own frame does (the painter's frame over
// the stage, into the window), through the capturing backend: the game's side
// of a frame benchmark, and the recording of the draws the raw side makes.
class FramePainter {
public:
    explicit FramePainter(display::DisplayHost& host)
        : host_(host),
          backend_(std::make_shared<CapturingBackend>(host.painter().backend(), host.window().drawableWidth(),
                                                      host.window().drawableHeight())),
          painter_(backend_) {}
    // Draws the frame the stage shows now into the window.
    void paint() { paintInto(nullptr); }
    // Appends the draws of that frame to `out` instead of making them (paint it
    // once before, so that what it draws into textures is there).
    void capture(CapturedFrames& out) { paintInto(&out); }
    void finish() { backend_->finish(); }
    const display::RenderStats& lastFrameStats() const { return painter_.lastFrameStats(); }

private:
    void paintInto(CapturedFrames* out) {
        backend_->record(out);
        display::Stage& stage = host_.stage();
        painter_.beginFrame(host_.window().drawableWidth(), host_.window().drawableHeight(), stage.viewPort(),
                            stage.stageWidth(), stage.stageHeight(), stage.color());
        stage.render(painter_);
        painter_.endFrame();
        backend_->record(nullptr);
    }
    display::DisplayHost& host_;
    std::shared_ptr<CapturingBackend> backend_;
    display::Painter painter_;
};

inline std::size_t drawCount(const CapturedFrames& f, std::size_t frame) { return f.frames[frame].size(); }

// Draws the captured frames in turn, each `frame()` the next one: the same
// draws as the game's frame, from one vertex and one index buffer filled once, with a minimal
// program (textured, or vertex colour only), each draw's texture and blend.
// The frame clears the colour and finishes the GPU, as the game's side does.
class RawFrames {
public:
    RawFrames(int width, int height, const CapturedFrames& frames) : width_(width), height_(height), frames_(frames.frames) {
        char vsrc[320];
        std::snprintf(vsrc, sizeof vsrc,
                      "#version 100\nattribute vec2 p; attribute vec2 t; attribute vec4 c; varying vec2 vt;"
                      "varying vec4 vc; void main(){ vt=t; vc=c; gl_Position=vec4(p.x/%d.0-1.0, 1.0-p.y/%d.0, 0, 1);}",
                      width / 2, height / 2);
        textured_ = link(vsrc, "#version 100\nprecision mediump float; varying vec2 vt; varying vec4 vc;"
                               " uniform sampler2D s; void main(){ gl_FragColor = texture2D(s, vt) * vc; }");
        colored_ = link(vsrc, "#version 100\nprecision mediump float; varying vec2 vt; varying vec4 vc;"
                              " void main(){ gl_FragColor = vc; }");
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frames.vertices.size() * sizeof(display::GpuVertex)),
                     frames.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frames.indices.size() * sizeof(uint16_t)),
                     frames.indices.data(), GL_STATIC_DRAW);
    }
    RawFrames(const RawFrames&) = delete;
    RawFrames& operator=(const RawFrames&) = delete;
    ~RawFrames() {
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteProgram(textured_);
        glDeleteProgram(colored_);
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // The frame the next `frame()` draws (taken modulo the number of frames).
    void seek(std::size_t index) { next_ = index; }

    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        GLuint program = 0;
        display::TextureHandle texture = ~0u;
        display::BlendMode blend = display::BlendMode::Auto;
        for (const CapturedDraw& d : frames_[next_++ % frames_.size()]) {
            const GLuint wanted = d.texture ? textured_ : colored_;
            if (wanted != program) glUseProgram(program = wanted);
            if (d.texture && d.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = d.texture);
            if (d.blend != blend) applyBlend(blend = d.blend);
            // Each draw's indices count from its first vertex, as the game's do.
            const std::uintptr_t at = std::uintptr_t(d.first) * sizeof(display::GpuVertex);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(display::GpuVertex), reinterpret_cast<void*>(at));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(display::GpuVertex), reinterpret_cast<void*>(at + 8));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(display::GpuVertex),
                                  reinterpret_cast<void*>(at + 16));
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(std::uintptr_t(d.indexFirst) * sizeof(uint16_t)));
        }
        glFinish();
    }

private:
    static GLuint link(const char* vsrc, const char* fsrc) {
        auto compile = [](GLenum type, const char* src) {
            GLuint sh = glCreateShader(type);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            return sh;
        };
        GLuint prog = glCreateProgram();
        glAttachShader(prog, compile(GL_VERTEX_SHADER, vsrc));
        glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fsrc));
        glBindAttribLocation(prog, 0, "p");
        glBindAttribLocation(prog, 1, "t");
        glBindAttribLocation(prog, 2, "c");
        glLinkProgram(prog);
        return prog;
    }
    // The game's blend functions for premultiplied colours.
    static void applyBlend(display::BlendMode mode) {
        switch (mode) {
            case display::BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
            case display::BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
            case display::BlendMode::Screen: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
            case display::BlendMode::Erase: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
            case display::BlendMode::Below: glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA); break;
            case display::BlendMode::Mask: glBlendFunc(GL_ZERO, GL_SRC_ALPHA); break;
            case display::BlendMode::None: glBlendFunc(GL_ONE, GL_ZERO); break;
            default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        }
    }
    int width_, height_;
    std::vector<std::vector<CapturedDraw>> frames_;
    GLuint textured_ = 0, colored_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t next_ = 0;
};

// A frame ratio below this says the raw side does more than the game's frame:
// the anchor is wrong, not the game fast.
constexpr double kAnchorFloor = 0.95;

// Prints the verdict on the anchor beside a ratio; false when the anchor is wrong.
inline bool anchorHolds(const char* what, double ratio) {
    if (ratio >= kAnchorFloor) return true;
    std::printf("%s: the raw side is slower than the game's frame (ratio %.2f below %.2f): the anchor is wrong\n", what,
                ratio, kAnchorFloor);
    return false;
}

}  // namespace bench
