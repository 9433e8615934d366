#pragma once

// The raw side of the frame benchmarks: the least a frame of quads must do. The
// quads are prebuilt once into one vertex buffer and drawn with one glDrawArrays,
// a minimal program and one texture; the frame clears the colour and finishes
// the GPU, so a software rasteriser cannot defer the work. Beside it, the window
// both sides draw into and the timing of a burst of frames.
#include <GLES2/gl2.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/DisplayHost.h"
#include "display/Rectangle.h"
#include "display/RenderBackend.h"

namespace bench {

// An offscreen window of the given size without vsync; null (and the reason on
// stderr) when there is no GPU context.
inline std::unique_ptr<display::DisplayHost> makeHost(int width, int height) {
    display::DisplayHostOptions o;
    o.window.width = width;
    o.window.height = height;
    o.window.highDpi = false;
    o.window.vsync = false;
    std::string error;
    auto host = display::DisplayHost::create(o, runtime::Clock::instance(), &error);
    if (!host) std::fprintf(stderr, "no display: %s\n", error.c_str());
    // A frame's cost is measured: every frame draws everything, as the raw side does.
    if (host) host->setDrawOnlyChanges(false);
    return host;
}

// Two triangles a rectangle, the whole texture on each, opaque white.
inline std::vector<display::GpuVertex> rectangleTriangles(const std::vector<display::Rectangle>& quads) {
    std::vector<display::GpuVertex> verts;
    verts.reserve(quads.size() * 6);
    for (const auto& r : quads) {
        const float x = r.x, y = r.y, w = r.width, h = r.height;
        const display::GpuVertex q[4] = {{x, y, 0, 0, 255, 255, 255, 255},
                                         {x + w, y, 1, 0, 255, 255, 255, 255},
                                         {x, y + h, 0, 1, 255, 255, 255, 255},
                                         {x + w, y + h, 1, 1, 255, 255, 255, 255}};
        for (int k : {0, 1, 2, 1, 3, 2}) verts.push_back(q[k]);
    }
    return verts;
}

// Two triangles a quad given by its four corners (top-left, top-right,
// bottom-left, bottom-right), the whole texture on each, opaque white.
inline std::vector<display::GpuVertex> cornerTriangles(const std::vector<std::array<display::Point, 4>>& quads) {
    std::vector<display::GpuVertex> verts;
    verts.reserve(quads.size() * 6);
    for (const auto& q : quads) {
        const display::GpuVertex v[4] = {{q[0].x, q[0].y, 0, 0, 255, 255, 255, 255},
                                         {q[1].x, q[1].y, 1, 0, 255, 255, 255, 255},
                                         {q[2].x, q[2].y, 0, 1, 255, 255, 255, 255},
                                         {q[3].x, q[3].y, 1, 1, 255, 255, 255, 255}};
        for (int k : {0, 1, 2, 1, 3, 2}) verts.push_back(v[k]);
    }
    return verts;
}

// `triangles`: three vertices a triangle, in the window's points (top-left origin).
// Given several frames, each `frame()` draws the next of them in turn (all in
// one vertex buffer), so the raw side can draw the same sequence of frames as
// the views do.
class RawQuads {
public:
    RawQuads(int width, int height, display::TextureHandle texture, const std::vector<display::GpuVertex>& triangles)
        : RawQuads(width, height, texture, std::vector<std::vector<display::GpuVertex>>{triangles}) {}
    RawQuads(int width, int height, display::TextureHandle texture,
             const std::vector<std::vector<display::GpuVertex>>& frames)
        : width_(width), height_(height), texture_(texture) {
        char vsrc[320];
        std::snprintf(vsrc, sizeof vsrc,
                      "#version 100\nattribute vec2 p; attribute vec2 t; attribute vec4 c; varying vec2 vt;"
                      "varying vec4 vc; void main(){ vt=t; vc=c; gl_Position=vec4(p.x/%d.0-1.0, 1.0-p.y/%d.0, 0, 1);}",
                      width / 2, height / 2);
        const char* fsrc = "#version 100\nprecision mediump float; varying vec2 vt; varying vec4 vc; uniform sampler2D s;"
                           "void main(){ gl_FragColor = texture2D(s, vt) * vc; }";
        auto compile = [](GLenum type, const char* src) {
            GLuint sh = glCreateShader(type);
            glShaderSource(sh, 1, &src, nullptr);
            glCompileShader(sh);
            return sh;
        };
        prog_ = glCreateProgram();
        glAttachShader(prog_, compile(GL_VERTEX_SHADER, vsrc));
        glAttachShader(prog_, compile(GL_FRAGMENT_SHADER, fsrc));
        glBindAttribLocation(prog_, 0, "p");
        glBindAttribLocation(prog_, 1, "t");
        glBindAttribLocation(prog_, 2, "c");
        glLinkProgram(prog_);
        std::vector<display::GpuVertex> all;
        for (const auto& triangles : frames) {
            ranges_.emplace_back(static_cast<GLint>(all.size()), static_cast<GLsizei>(triangles.size()));
            all.insert(all.end(), triangles.begin(), triangles.end());
        }
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(display::GpuVertex)), all.data(),
                     GL_STATIC_DRAW);
    }
    // The frame the next `frame()` draws (taken modulo the number of frames).
    void seek(std::size_t index) { next_ = index; }
    RawQuads(const RawQuads&) = delete;
    RawQuads& operator=(const RawQuads&) = delete;
    ~RawQuads() {
        glDeleteBuffers(1, &vbo_);
        glDeleteProgram(prog_);
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(prog_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(display::GpuVertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(display::GpuVertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(display::GpuVertex), reinterpret_cast<void*>(16));
        const auto& [first, count] = ranges_[next_++ % ranges_.size()];
        glDrawArrays(GL_TRIANGLES, first, count);
        glFinish();
    }

private:
    int width_, height_;
    GLuint texture_ = 0, prog_ = 0, vbo_ = 0;
    std::vector<std::pair<GLint, GLsizei>> ranges_;
    std::size_t next_ = 0;
};

// Milliseconds a frame over a burst of `frames` frames of `side`.
template <class Side>
double burstMs(Side& side, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) side.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace bench
