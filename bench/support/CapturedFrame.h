#pragma once

// The raw side of the frame benchmarks, drawn from what the game's own frame
// sends to the GPU: one frame of the display tree is painted once through a
// backend that only records, and every draw it would make (its triangles, their
// texture coordinates and colours, its texture and blend mode, in order) is kept.
// `RawFrames` then draws those same draws straight through GL from one vertex
// buffer filled once: the GPU's share of the frame, without the tree's walk,
// the batching and the upload of vertices that the game's frame pays for.
#include <GLES2/gl2.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "display/DisplayHost.h"
#include "display/Painter.h"
#include "display/RenderBackend.h"
#include "display/Stage.h"

namespace bench {

// One draw of a captured frame: `count` vertices from `first` in the frame
// list's buffer, three a triangle, in the window's points (top-left origin).
struct CapturedDraw {
    GLint first = 0;
    GLsizei count = 0;
    display::TextureHandle texture = 0;
    display::BlendMode blend = display::BlendMode::Normal;
};

// Every frame's draws, all in one vertex list.
struct CapturedFrames {
    std::vector<display::GpuVertex> vertices;
    std::vector<std::vector<CapturedDraw>> frames;
};

// Forwards what makes and fills textures and targets to the real backend (the
// frame's pictures are the game's own), and records the draws into the window
// instead of making them. Draws into a texture (a filter's passes) are left out.
class CapturingBackend : public display::RenderBackend {
public:
    CapturingBackend(std::shared_ptr<display::RenderBackend> inner, int width, int height, CapturedFrames& out)
        : inner_(std::move(inner)), width_(width), height_(height), out_(out) {
        out_.frames.emplace_back();
    }
    display::TextureHandle createTexture(int w, int h, const uint8_t* pixels, bool mipmaps) override {
        return inner_->createTexture(w, h, pixels, mipmaps);
    }
    void updateTexture(display::TextureHandle t, int x, int y, int w, int h, const uint8_t* pixels) override {
        inner_->updateTexture(t, x, y, w, h, pixels);
    }
    display::TextureHandle createTextureFromData(display::PixelFormat format, int w, int h,
                                                 const std::vector<std::vector<uint8_t>>& levels) override {
        return inner_->createTextureFromData(format, w, h, levels);
    }
    bool supportsFormat(display::PixelFormat format) const override { return inner_->supportsFormat(format); }
    void deleteTexture(display::TextureHandle t) override { inner_->deleteTexture(t); }
    display::RenderTargetHandle createRenderTarget(display::TextureHandle t, int w, int h) override {
        return inner_->createRenderTarget(t, w, h);
    }
    void deleteRenderTarget(display::RenderTargetHandle t) override { inner_->deleteRenderTarget(t); }
    void bindRenderTarget(display::RenderTargetHandle t) override { target_ = t; }
    void setViewport(int, int, int, int) override {}
    void setProjection(float sx, float sy, float ox, float oy) override {
        sx_ = sx;
        sy_ = sy;
        ox_ = ox;
        oy_ = oy;
    }
    void clear(float, float, float, float) override {}
    void clearStencil() override {}
    void setScissor(bool, int, int, int, int) override {}
    void setStencil(display::StencilMode, int) override {}
    void draw(const display::DrawCommand& c) override {
        if (target_ != 0) return;
        CapturedDraw d;
        d.first = static_cast<GLint>(out_.vertices.size());
        d.texture = c.program == display::Program::Colored ? 0 : c.texture;
        d.blend = c.blendMode;
        auto put = [&](std::size_t i) {
            display::GpuVertex v = c.vertices[i];
            // Target space through the frame's projection to clip space, then to window points.
            const float cx = v.x * sx_ + ox_, cy = v.y * sy_ + oy_;
            v.x = (cx + 1) * 0.5f * float(width_);
            v.y = (1 - cy) * 0.5f * float(height_);
            out_.vertices.push_back(v);
        };
        if (c.quads) {
            for (std::size_t q = 0; q + 3 < c.vertexCount; q += 4)
                for (std::size_t k : {0, 1, 2, 1, 3, 2}) put(q + k);
        } else if (c.indices) {
            for (std::size_t i = 0; i < c.indexCount; ++i) put(c.indices[i]);
        } else {
            for (std::size_t i = 0; i < c.vertexCount; ++i) put(i);
        }
        d.count = static_cast<GLsizei>(out_.vertices.size()) - d.first;
        if (d.count > 0) out_.frames.back().push_back(d);
    }
    void copyToTexture(display::TextureHandle, int, int, int, int) override {}
    std::vector<uint8_t> readPixels(int, int, int w, int h) override {
        return std::vector<uint8_t>(std::size_t(w) * std::size_t(h) * 4);
    }
    void finish() override {}
    int maxTextureSize() const override { return inner_->maxTextureSize(); }

private:
    std::shared_ptr<display::RenderBackend> inner_;
    int width_, height_;
    CapturedFrames& out_;
    display::RenderTargetHandle target_ = 0;
    float sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
};

// Appends to `out` the draws of the frame `host`'s stage shows now (the host has
// drawn it once already, so its pictures are on the GPU).
inline void captureFrame(display::DisplayHost& host, CapturedFrames& out) {
    auto backend = std::make_shared<CapturingBackend>(host.painter().backend(), host.window().drawableWidth(),
                                                      host.window().drawableHeight(), out);
    display::Painter painter(backend);
    display::Stage& stage = host.stage();
    painter.beginFrame(host.window().drawableWidth(), host.window().drawableHeight(), stage.viewPort(),
                       stage.stageWidth(), stage.stageHeight(), stage.color());
    stage.render(painter);
    painter.endFrame();
}

inline std::size_t drawCount(const CapturedFrames& f, std::size_t frame) { return f.frames[frame].size(); }

// Draws the captured frames in turn, each `frame()` the next one: the same
// draws as the game's frame, from one buffer filled once, with a minimal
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
    }
    RawFrames(const RawFrames&) = delete;
    RawFrames& operator=(const RawFrames&) = delete;
    ~RawFrames() {
        glDeleteBuffers(1, &vbo_);
        glDeleteProgram(textured_);
        glDeleteProgram(colored_);
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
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
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(display::GpuVertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(display::GpuVertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(display::GpuVertex), reinterpret_cast<void*>(16));
        GLuint program = 0;
        display::TextureHandle texture = ~0u;
        display::BlendMode blend = display::BlendMode::Auto;
        for (const CapturedDraw& d : frames_[next_++ % frames_.size()]) {
            const GLuint wanted = d.texture ? textured_ : colored_;
            if (wanted != program) glUseProgram(program = wanted);
            if (d.texture && d.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = d.texture);
            if (d.blend != blend) applyBlend(blend = d.blend);
            glDrawArrays(GL_TRIANGLES, d.first, d.count);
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
    GLuint textured_ = 0, colored_ = 0, vbo_ = 0;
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
