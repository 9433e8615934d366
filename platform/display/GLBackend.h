#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "display/RenderBackend.h"

namespace display {

// Compiles and links a program of the two sources, its vertex attributes at the
// backend's slots (aPos 0, aUV 1, aColor 2); answers it even when it does not
// link. Only the program is asked whether it linked (each question waits for
// the GPU, on a page for the browser's GPU process); its shaders are asked for
// their logs only when it did not. What does not compile or link is reported as
// "shader does not compile: <log>" and "shader program does not link: <log>".
// Needs a current context.
unsigned buildShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);

// buildShaderProgram in two halves, for a caller with other work to do while
// the GPU compiles: the first sends the sources and the link without waiting,
// the second asks whether it linked (and reports as above).
struct StartedProgram {
    unsigned id = 0, vertexShader = 0, fragmentShader = 0;
};
StartedProgram startShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);
unsigned finishShaderProgram(const StartedProgram& program);

// The OpenGL ES 2 (WebGL 1) backend. Needs a current context for its whole life.
class GLBackend : public RenderBackend {
public:
    GLBackend();
    ~GLBackend() override;

    TextureHandle createTexture(int width, int height, const uint8_t* pixels, bool mipmaps) override;
    void updateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels) override;
    TextureHandle createTextureFromData(PixelFormat format, int width, int height,
                                        const std::vector<std::vector<uint8_t>>& levels) override;
    bool supportsFormat(PixelFormat format) const override;
    void deleteTexture(TextureHandle texture) override;
    RenderTargetHandle createRenderTarget(TextureHandle texture, int width, int height) override;
    void deleteRenderTarget(RenderTargetHandle target) override;
    void bindRenderTarget(RenderTargetHandle target) override;
    void setViewport(int x, int y, int width, int height) override;
    void setProjection(float sx, float sy, float ox, float oy) override;
    void clear(float r, float g, float b, float a) override;
    void clearStencil() override;
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void setStencil(StencilMode mode, int ref) override;
    void draw(const DrawCommand& command) override;
    void copyToTexture(TextureHandle texture, int x, int y, int width, int height) override;
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) override;
    void finish() override;
    void submit() override;
    void invalidateState() override;
    int maxTextureSize() const override { return maxTextureSize_; }

    // The driver's description, for logs.
    std::string rendererName() const;
    std::size_t liveTextureBytes() const override { return liveTextureBytes_; }
    // Sends what has been drawn so far on to the GPU at once, without waiting
    // for it: the GPU works on it while the caller goes on.
    void sendOn();
#ifdef __EMSCRIPTEN__
    bool fillFromHostPicture(TextureHandle texture, const uint8_t* png, std::size_t size, int x, int y, int width,
                             int height) override;
#endif

private:
    struct ProgramInfo {
        unsigned id = 0;
        StartedProgram started;  // sent to the GPU but not yet asked whether it linked (id 0 once asked)
        int uProj = -1, uTex = -1, uTex2 = -1, uMatrix = -1, uOffset = -1, uParams = -1, uWeights = -1;
    };
    const ProgramInfo& program(Program kind, bool alphaTest);
    // The program, its sources sent to the GPU without waiting for it where it
    // was not made yet; `program` asks whether it linked.
    ProgramInfo& startProgram(Program kind, bool alphaTest);
    // Has the GPU link the started programs and prepare for them, without waiting.
    void warmUp();
    void applyBlend(BlendMode mode, Program program);
    void setSampling(TextureHandle texture, bool smoothing);
    // Points the vertex attributes at the batch's vertices from `firstVertex` on.
    void pointAttributes(std::size_t firstVertex);
    void drawQuads(std::size_t quads);

    std::map<int, ProgramInfo> programs_;
    std::map<RenderTargetHandle, std::pair<unsigned, unsigned>> targets_;  // fbo → (texture, stencil renderbuffer)
    std::map<TextureHandle, int> sampling_;                                // texture → filter last set
    std::map<TextureHandle, bool> mipmapped_;
    std::map<TextureHandle, std::size_t> textureBytes_;
    std::size_t liveTextureBytes_ = 0;
    unsigned vbo_ = 0, ibo_ = 0;  // the batch's stream buffers where vertices cannot be drawn from memory
    // Where the attributes point: the batch's memory, or 0 for the bound buffer.
    std::uintptr_t vertexBase_ = 0;
    unsigned quadIbo16_ = 0;  // the quads' fixed indices, made on first use
    float proj_[4] = {1, 1, 0, 0};
    int maxTextureSize_ = 2048;
    bool etc1_ = false;
    int blendState_ = -1;
    unsigned currentProgram_ = 0;
};

}  // namespace display
