#include "display/GLBackend.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "display/DisplayErrors.h"
#include "display/QuadIndices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace display {

namespace {
const char* kVertexShader = R"(#version 100
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform vec4 uProj;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x * uProj.x + uProj.z, aPos.y * uProj.y + uProj.w, 0.0, 1.0);
})";

// Where the API allows it, a batch is drawn straight from its own memory: the
// driver reads the vertices during the draw call, and the frame saves copying the
// whole batch into a buffer first. WebGL has no client-side arrays, so there the
// batch goes through a stream buffer.
#ifdef __EMSCRIPTEN__
constexpr bool kClientArrays = false;
#else
constexpr bool kClientArrays = true;
#endif

std::string fragmentSource(Program kind, bool alphaTest) {
    std::string s = "#version 100\nprecision mediump float;\nvarying vec2 vUV;\nvarying vec4 vColor;\n"
                    "uniform sampler2D uTex;\nuniform sampler2D uTex2;\nuniform mat4 uMatrix;\n"
                    "uniform vec4 uOffset;\nuniform vec4 uParams;\nuniform vec4 uWeights;\n"
                    "void main() {\n";
    switch (kind) {
        case Program::Colored: s += "  vec4 c = vColor;\n"; break;
        case Program::Textured: s += "  vec4 c = texture2D(uTex, vUV) * vColor;\n"; break;
        case Program::ColorMatrix:
            s += "  vec4 t = texture2D(uTex, vUV);\n"
                 "  vec4 straight = t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0);\n"
                 "  vec4 m = clamp(uMatrix * straight + uOffset, 0.0, 1.0);\n"
                 "  vec4 c = vec4(m.rgb * m.a, m.a) * vColor.a;\n";
            break;
        case Program::Blur:
            s += "  vec2 st = uParams.xy;\n"
                 "  vec4 c = texture2D(uTex, vUV) * uParams.z;\n"
                 "  c += (texture2D(uTex, vUV + st) + texture2D(uTex, vUV - st)) * uWeights.x;\n"
                 "  c += (texture2D(uTex, vUV + 2.0 * st) + texture2D(uTex, vUV - 2.0 * st)) * uWeights.y;\n"
                 "  c += (texture2D(uTex, vUV + 3.0 * st) + texture2D(uTex, vUV - 3.0 * st)) * uWeights.z;\n"
                 "  c += (texture2D(uTex, vUV + 4.0 * st) + texture2D(uTex, vUV - 4.0 * st)) * uWeights.w;\n"
                 "  c *= vColor.a;\n";
            break;
        case Program::Tinted:
            s += "  float a = clamp(texture2D(uTex, vUV).a * uParams.x, 0.0, 1.0) * uOffset.a;\n"
                 "  vec4 c = vec4(uOffset.rgb * a, a) * vColor.a;\n";
            break;
        case Program::Overlay:
            s += "  vec4 src = texture2D(uTex, vUV) * vColor.a;\n"
                 "  vec2 duv = vec2(vUV.x, uParams.x > 0.5 ? 1.0 - vUV.y : vUV.y);\n"
                 "  vec4 dst = texture2D(uTex2, duv);\n"
                 "  vec3 cs = src.a > 0.0 ? src.rgb / src.a : vec3(0.0);\n"
                 "  vec3 cb = dst.a > 0.0 ? dst.rgb / dst.a : vec3(0.0);\n"
                 "  vec3 lo = 2.0 * cs * cb;\n"
                 "  vec3 hi = 1.0 - 2.0 * (1.0 - cs) * (1.0 - cb);\n"
                 "  vec3 b = mix(lo, hi, step(0.5, cb));\n"
                 "  vec3 rgb = (1.0 - dst.a) * src.rgb + (1.0 - src.a) * dst.rgb + src.a * dst.a * b;\n"
                 "  vec4 c = vec4(rgb, src.a + dst.a - src.a * dst.a);\n";
            break;
    }
    if (alphaTest) s += "  if (c.a < 0.1) discard;\n";
    s += "  gl_FragColor = c;\n}\n";
    return s;
}

unsigned compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    return shader;
}

// Says why a shader that did not compile did not.
void reportCompileError(GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    reportError(std::string("shader does not compile: ") + log);
}
}  // namespace

GLBackend::GLBackend() {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    if (max > 0) maxTextureSize_ = max;
    const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    etc1_ = ext && std::strstr(ext, "GL_OES_compressed_ETC1_RGB8_texture");
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // On a page the browser's GPU process compiles the shaders while the game
    // goes on, and the first draw of a program that has not linked yet waits
    // for it. The programs the first screen draws with (texture × colour, with
    // and without its alpha test) start compiling here, while the game builds
    // that screen, instead of at its first frame.
    startProgram(Program::Textured, false);
    startProgram(Program::Textured, true);
    warmUp();
#endif
}

#ifdef __EMSCRIPTEN__
namespace {
// Uploads the page's decoded picture of the PNG file with `key` into the GL
// texture `texture`, the whole of it or the rectangle at (x, y) of the
// texture's size; 0 when the page has none, or the rectangle is not inside it
// (the page, web/index.html, decodes them, keyed the same way). The whole
// picture taken, the page lets it go at the end of the task; a rectangle (a
// font's page cut from an atlas) is copied out through a 2D canvas of its
// size, and the picture is kept for the atlas's own texture. The canvas holds the picture's
// premultiplied pixels as they are (a copy, no scaling), and they go to the
// texture so, as the whole picture's do.
EM_JS(int, velkaroTakeHostPicture, (const char* key, unsigned texture, int x, int y, int width, int height), {
    var pictures = Module.velkaroPictures;
    var name = UTF8ToString(key);
    var picture = pictures && pictures[name];
    if (!picture) return 0;
    if (x !== 0 || y !== 0 || width !== picture.width || height !== picture.height) {
        if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > picture.width || y + height > picture.height)
            return 0;
        var canvas = null, drawing = null;
        try {
            canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(width, height)
                                                           : document.createElement('canvas');
            canvas.width = width;
            canvas.height = height;
            drawing = canvas.getContext('2d');
        } catch (e) {}
        if (!drawing) return 0;
        drawing.imageSmoothingEnabled = false;
        drawing.globalCompositeOperation = 'copy';
        drawing.drawImage(picture, x, y, width, height, 0, 0, width, height);
        GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
        GLctx.pixelStorei(0x9241 /* UNPACK_PREMULTIPLY_ALPHA_WEBGL */, true);
        GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
        GLctx.pixelStorei(0x9241, false);
        return 1;
    }
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE, picture);
    // Let go once this task (the frame that drew it) ends: a rectangle of it
    // the same frame draws still finds it.
    if (!picture.velkaroTaken) {
        picture.velkaroTaken = true;
        setTimeout(function() {
            if (pictures[name] === picture) delete pictures[name];
            picture.close();
        }, 0);
    }
    return 1;
});
}  // namespace

bool GLBackend::fillFromHostPicture(TextureHandle texture, const uint8_t* png, std::size_t size, int x, int y,
                                    int width, int height) {
    // The key: the file's length and the CRC of its last data chunk (the four
    // bytes before the closing IEND chunk), which the page reads the same way.
    if (!texture || !png || size < 16) return false;
    const uint8_t* crc = png + size - 16;
    char key[48];
    std::snprintf(key, sizeof key, "%zu:%02x%02x%02x%02x", size, crc[0], crc[1], crc[2], crc[3]);
    return velkaroTakeHostPicture(key, texture, x, y, width, height) == 1;
}
#endif

void GLBackend::warmUp() {
    // A few pixels in a corner with each started program, in the state the
    // first frame draws in (a smooth RGBA texture, the normal blend, the batch's
    // vertex layout): the GPU process links the programs and prepares its
    // pipelines and texture sampling for them as it runs these, which it does
    // only at a program's first use. The pixels are transparent, and the first
    // frame clears the surface anyway.
    GLuint texture = 0;
    const uint8_t pixel[4] = {0, 0, 0, 0};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Corners in clip space (a projection of scale 1 and no offset), white.
    constexpr float a = -1.0f, b = -0.99f;
    const GpuVertex quad[4] = {{a, a, 0, 0, 255, 255, 255, 255},
                               {b, a, 1, 0, 255, 255, 255, 255},
                               {b, b, 1, 1, 255, 255, 255, 255},
                               {a, b, 0, 1, 255, 255, 255, 255}};
    applyBlend(BlendMode::Normal, Program::Textured);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    vertexBase_ = 0;
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    for (auto& [key, info] : programs_) {
        if (!info.started.id) continue;
        glUseProgram(info.started.id);
        currentProgram_ = info.started.id;
        glUniform4f(glGetUniformLocation(info.started.id, "uProj"), 1, 1, 0, 0);
        drawQuads(1);
    }
    glDeleteTextures(1, &texture);
    sendOn();
}

void GLBackend::sendOn() {
    // A flush alone leaves the draws waiting in the browser's GPU process until
    // something reads the frame; a copy of a pixel out of the frame sends them
    // on to the GPU.
    GLint framebuffer = 0, bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (framebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const uint8_t pixel[4] = {0, 0, 0, 0};
    GLuint copy = 0;
    glGenTextures(1, &copy);
    glBindTexture(GL_TEXTURE_2D, copy);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    glDeleteTextures(1, &copy);
    if (framebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    glFlush();
}

GLBackend::~GLBackend() {
    for (auto& [fbo, parts] : targets_) {
        GLuint f = fbo, rb = parts.second;
        glDeleteFramebuffers(1, &f);
        glDeleteRenderbuffers(1, &rb);
    }
    for (auto& [key, info] : programs_) {
        glDeleteProgram(info.id ? info.id : info.started.id);
        if (info.started.id) {
            glDeleteShader(info.started.vertexShader);
            glDeleteShader(info.started.fragmentShader);
        }
    }
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    if (quadIbo16_) glDeleteBuffers(1, &quadIbo16_);
}

std::string GLBackend::rendererName() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "";
}

GLBackend::ProgramInfo& GLBackend::startProgram(Program kind, bool alphaTest) {
    const int key = static_cast<int>(kind) * 2 + (alphaTest ? 1 : 0);
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        ProgramInfo info;
        info.started = startShaderProgram(kVertexShader, fragmentSource(kind, alphaTest));
        it = programs_.emplace(key, info).first;
    }
    return it->second;
}

const GLBackend::ProgramInfo& GLBackend::program(Program kind, bool alphaTest) {
    ProgramInfo& info = startProgram(kind, alphaTest);
    if (!info.started.id) return info;
    info.id = finishShaderProgram(info.started);
    info.started = {};
    info.uProj = glGetUniformLocation(info.id, "uProj");
    info.uTex = glGetUniformLocation(info.id, "uTex");
    info.uTex2 = glGetUniformLocation(info.id, "uTex2");
    info.uMatrix = glGetUniformLocation(info.id, "uMatrix");
    info.uOffset = glGetUniformLocation(info.id, "uOffset");
    info.uParams = glGetUniformLocation(info.id, "uParams");
    info.uWeights = glGetUniformLocation(info.id, "uWeights");
    return info;
}

unsigned buildShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    return finishShaderProgram(startShaderProgram(vertexSource, fragmentSource));
}

StartedProgram startShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glBindAttribLocation(id, 0, "aPos");
    glBindAttribLocation(id, 1, "aUV");
    glBindAttribLocation(id, 2, "aColor");
    glLinkProgram(id);
    return {id, vs, fs};
}

unsigned finishShaderProgram(const StartedProgram& program) {
    const GLuint id = program.id, vs = program.vertexShader, fs = program.fragmentShader;
    // A shader that does not compile leaves its program unlinked: only then
    // are the shaders asked why.
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        reportCompileError(vs);
        reportCompileError(fs);
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        reportError(std::string("shader program does not link: ") + log);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return id;
}

static bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TextureHandle GLBackend::createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        reportError("texture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels exceeds the GPU's limit of " + std::to_string(maxTextureSize_));
        return 0;
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The filters are set before the pixels: a texture whose filter samples
    // mip levels (GL's default) is given room for a whole chain of them when
    // its first level is stored, a third more memory that a texture without
    // mip levels never uses.
    const bool mips = mipmaps && pixels && isPowerOfTwo(width) && isPowerOfTwo(height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    mipmapped_[tex] = mips;
    sampling_[tex] = 1;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    textureBytes_[tex] = mips ? bytes + bytes / 3 : bytes;
    liveTextureBytes_ += textureBytes_[tex];
    return tex;
}

void GLBackend::updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) {
    if (!texture || !pixels || width <= 0 || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

bool GLBackend::supportsFormat(PixelFormat format) const { return format != PixelFormat::ETC1 || etc1_; }

TextureHandle GLBackend::createTextureFromData(PixelFormat format, int width, int height,
                                               const std::vector<std::vector<uint8_t>>& levels) {
    if (!supportsFormat(format) || levels.empty() || width > maxTextureSize_ || height > maxTextureSize_) return 0;
    // ES 2 samples mip levels only when the chain is complete.
    std::size_t fullChain = 1;
    for (int m = std::max(width, height); m > 1; m >>= 1) ++fullChain;
    const bool mips = levels.size() == fullChain && fullChain > 1;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The filters before the pixels, as in createTexture: no room for mip levels that never come.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int w = std::max(1, width >> i), h = std::max(1, height >> i);
        const auto level = static_cast<GLint>(i);
        switch (format) {
            case PixelFormat::RGBA8888:
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[i].data());
                break;
            case PixelFormat::RGB565:
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, levels[i].data());
                break;
            case PixelFormat::RGBA4444:
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,
                             levels[i].data());
                break;
            case PixelFormat::ETC1:
                glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_ETC1_RGB8_OES, w, h, 0,
                                       static_cast<GLsizei>(levels[i].size()), levels[i].data());
                break;
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    mipmapped_[tex] = mips;
    while (glGetError() != GL_NO_ERROR) {
    }
    sampling_[tex] = 1;
    std::size_t bytes = 0;
    for (const auto& level : levels) bytes += level.size();
    textureBytes_[tex] = bytes;
    liveTextureBytes_ += bytes;
    return tex;
}

void GLBackend::deleteTexture(TextureHandle texture) {
    if (!texture) return;
    GLuint t = texture;
    glDeleteTextures(1, &t);
    sampling_.erase(texture);
    mipmapped_.erase(texture);
    if (auto counted = textureBytes_.find(texture); counted != textureBytes_.end()) {
        liveTextureBytes_ -= counted->second;
        textureBytes_.erase(counted);
    }
}

RenderTargetHandle GLBackend::createRenderTarget(TextureHandle texture, int width, int height) {
    // Making a target must not change the one being drawn into.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers only take stencil packed with depth.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        reportError("offscreen render target of " + std::to_string(width) + "x" + std::to_string(height) +
                    " is incomplete");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &rb);
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    targets_[fbo] = {texture, rb};
    return fbo;
}

void GLBackend::deleteRenderTarget(RenderTargetHandle target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    GLuint f = target, rb = it->second.second;
    glDeleteFramebuffers(1, &f);
    glDeleteRenderbuffers(1, &rb);
    targets_.erase(it);
}

void GLBackend::bindRenderTarget(RenderTargetHandle target) { glBindFramebuffer(GL_FRAMEBUFFER, target); }

void GLBackend::setViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void GLBackend::setProjection(float sx, float sy, float ox, float oy) {
    proj_[0] = sx;
    proj_[1] = sy;
    proj_[2] = ox;
    proj_[3] = oy;
}

void GLBackend::clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLBackend::clearStencil() {
    glClearStencil(0);
    glStencilMask(0xFF);
    // The surface's depth and stencil share one packed buffer: clearing both
    // together is a plain fill, while stencil alone is a masked read-modify-write
    // of every pixel (several times dearer on software rasterisers).
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLBackend::setScissor(bool enabled, int x, int y, int width, int height) {
    if (!enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

void GLBackend::setStencil(StencilMode mode, int ref) {
    switch (mode) {
        case StencilMode::Off:
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case StencilMode::Equal:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case StencilMode::Increment:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, ref - 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case StencilMode::Decrement:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, ref, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
    }
}

void GLBackend::applyBlend(BlendMode mode, Program program) {
    const int state = program == Program::Overlay ? 100 : static_cast<int>(mode);
    if (state == blendState_) return;
    blendState_ = state;
    if (program == Program::Overlay) {
        glBlendFunc(GL_ONE, GL_ZERO);
        return;
    }
    switch (mode) {
        case BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
        case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Screen: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
        case BlendMode::Erase: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Below: glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA); break;
        case BlendMode::Mask: glBlendFunc(GL_ZERO, GL_SRC_ALPHA); break;
        case BlendMode::None: glBlendFunc(GL_ONE, GL_ZERO); break;
        default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

void GLBackend::setSampling(TextureHandle texture, bool smoothing) {
    const int want = smoothing ? 1 : 0;
    auto it = sampling_.find(texture);
    if (it != sampling_.end() && it->second == want) return;
    const bool mips = mipmapped_[texture];
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smoothing ? (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smoothing ? GL_LINEAR : GL_NEAREST);
    sampling_[texture] = want;
}

void GLBackend::draw(const DrawCommand& c) {
    if (!c.vertexCount || !c.indexCount) return;
    if (c.quads && c.vertexCount % 4 != 0) return;
    const ProgramInfo& p = program(c.program, c.alphaTest);
    if (currentProgram_ != p.id) {
        glUseProgram(p.id);
        currentProgram_ = p.id;
    }
    glUniform4f(p.uProj, proj_[0], proj_[1], proj_[2], proj_[3]);
    if (c.texture) {
        if (c.texture2) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, c.texture2);
            setSampling(c.texture2, false);
            glUniform1i(p.uTex2, 1);
            glActiveTexture(GL_TEXTURE0);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture);
        setSampling(c.texture, c.smoothing);
        glUniform1i(p.uTex, 0);
    }
    switch (c.program) {
        case Program::ColorMatrix: {
            // params: 4 rows of 5 (r, g, b, a multipliers and an offset in 0…1 units).
            float m[16];
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) m[col * 4 + row] = c.params[row * 5 + col];
            glUniformMatrix4fv(p.uMatrix, 1, GL_FALSE, m);
            glUniform4f(p.uOffset, c.params[4], c.params[9], c.params[14], c.params[19]);
            break;
        }
        case Program::Blur:
            glUniform4f(p.uParams, c.params[0], c.params[1], c.params[2], 0);
            glUniform4f(p.uWeights, c.params[3], c.params[4], c.params[5], c.params[6]);
            break;
        case Program::Tinted:
            glUniform4f(p.uOffset, c.params[0], c.params[1], c.params[2], c.params[3]);
            glUniform4f(p.uParams, c.params[4] > 0 ? c.params[4] : 1, 0, 0, 0);
            break;
        case Program::Overlay: glUniform4f(p.uParams, c.params[0], 0, 0, 0); break;
        default: break;
    }
    applyBlend(c.blendMode, c.program);

    if (kClientArrays) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        vertexBase_ = reinterpret_cast<std::uintptr_t>(c.vertices);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.vertexCount * sizeof(GpuVertex)), c.vertices,
                     GL_STREAM_DRAW);
        vertexBase_ = 0;
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    if (!c.quads) {
        pointAttributes(0);
        const void* indices = c.indices;
        if (kClientArrays) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.indexCount * sizeof(uint16_t)),
                         c.indices, GL_STREAM_DRAW);
            indices = nullptr;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT, indices);
        return;
    }
    drawQuads(c.vertexCount / 4);
}

void GLBackend::pointAttributes(std::size_t firstVertex) {
    const std::uintptr_t at = vertexBase_ + firstVertex * sizeof(GpuVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(at));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(at + 8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<const void*>(at + 16));
}

namespace {
constexpr std::size_t kQuadsPerShortIndexBuffer = 65536 / 4;
}  // namespace

void GLBackend::drawQuads(std::size_t quads) {
    // The quads' indices never change: they live in a 16-bit index buffer made once.
    if (!quadIbo16_) {
        glGenBuffers(1, &quadIbo16_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo16_);
        std::vector<uint16_t> idx(kQuadsPerShortIndexBuffer * 6);
        writeQuadIndices(idx.data(), 0, kQuadsPerShortIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo16_);
    // A run of quads longer than the buffer reaches (the painter sends none) is
    // drawn in pieces, each from its own place in the one vertex buffer.
    for (std::size_t first = 0; first < quads; first += kQuadsPerShortIndexBuffer) {
        const std::size_t count = std::min(kQuadsPerShortIndexBuffer, quads - first);
        pointAttributes(first * 4);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    }
}

void GLBackend::copyToTexture(TextureHandle texture, int x, int y, int width, int height) {
    // A framebuffer without alpha can only be copied into a texture without it.
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, alphaBits > 0 ? GL_RGBA : GL_RGB, x, y, width, height, 0);
}

std::vector<uint8_t> GLBackend::readPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> out(std::size_t(std::max(0, width)) * std::max(0, height) * 4);
    if (!out.empty()) glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

void GLBackend::finish() { glFinish(); }

void GLBackend::submit() { glFlush(); }

void GLBackend::invalidateState() {
    blendState_ = -1;
    currentProgram_ = 0;
    sampling_.clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace display
