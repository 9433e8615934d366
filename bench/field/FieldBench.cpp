// A dealt 28-card field with the effect pools warm, drawn frame after frame
// through the real views (tweens advanced, tree traversed, batched, uploaded,
// drawn), against a prebuilt vertex array of the same quads, at the same places
// and sizes, drawn with one call. Both sides finish the GPU inside the timed
// loop, so a software rasteriser cannot defer the work, and run interleaved in
// one process, several bursts each; the ratio is that of their medians.
//
// Last lines: "field_frame_ratio X" and "field_draw_calls N minimum M", where M
// counts the runs of one texture and blend mode along the frame's drawing
// order: the fewest draws any batching of that frame could make.
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "common/graphics/GafStorage.h"
#include "common/stage3d/StarlingEnv.h"
#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/EffectPools.h"
#include "game_view/field/GameFieldView.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Juggler.h"
#include "runtime/Timers.h"
#include "tween/TweenManager.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRepetitions = 9, kFramesPerBurst = 20;
using Clock = std::chrono::steady_clock;

bool loadArchive(const std::string& prefix) {
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path() / "content" / "packed";
    if (!fs::exists(dir)) return false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".zip") continue;
        auto read = runtime::Files::readFile(entry.path());
        if (!read) return false;
        bool ok = false;
        GafDecoder::decodeZip(std::make_shared<runtime::Bytes>(std::move(*read)), [&] { ok = true; }, {}, false, &GafStorage::instance(), name);
        return ok;
    }
    return false;
}

// Three peaks over a base row: 3 + 6 + 9 + 10 cards, each row covering the one below.
CardList tripeaks(Layers& layers) {
    CardList cards;
    layers.assign(4, {});
    uint32_t id = 0;
    auto add = [&](int layer, int x, int y) {
        ++id;
        const Card base(id, x, y, 0, {});
        cards.push_back(std::make_shared<UsualCard>(&base, id % 4, 1 + id % 13));
        layers[std::size_t(layer)].push_back(id);
    };
    for (int p = 0; p < 3; ++p) add(3, -240 + p * 240, -150);
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 2; ++k) add(2, -270 + p * 240 + k * 60, -90);
    for (int i = 0; i < 9; ++i) add(1, -300 + i * 75, -30);
    for (int i = 0; i < 10; ++i) add(0, -338 + i * 75, 30);
    return cards;
}

struct Scene {
    runtime::ManualClock clock{100000};
    runtime::ScopedClock scoped{clock};
    runtime::Timers timers{clock};
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    std::unique_ptr<display::DisplayHost> host;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<GameFieldView> field;

    void advance(double seconds) {
        int64_t ms = int64_t(seconds * 1000 + 0.5);
        while (ms > 0) {
            const int64_t dt = std::min<int64_t>(ms, 16);
            ms -= dt;
            clock.advance(dt);
            tweens->advanceTime(dt / 1000.0);
            juggler->advanceTime(dt / 1000.0);
            anim::Settings::animator()->advanceTime(dt / 1000.0);
            timers.update();
        }
    }

    bool build() {
        display::DisplayHostOptions o;
        o.window.width = kWidth;
        o.window.height = kHeight;
        o.window.highDpi = false;
        o.window.vsync = false;
        std::string error;
        host = display::DisplayHost::create(o, runtime::Clock::instance(), &error);
        if (!host) {
            std::fprintf(stderr, "no display: %s\n", error.c_str());
            return false;
        }
        if (!loadArchive("cards_") || !loadArchive("field_effects_")) {
            std::fprintf(stderr, "the generated art is missing\n");
            return false;
        }
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        ViewEnv::setTimers(&timers);
        GameAnimationConfig::reset();
        const float scale = float(kHeight) / 670.f;
        root = std::make_shared<display::Sprite>();
        root->setScale(scale);
        host->stage().addChild(root);
        ViewEnv::setGameSize(kWidth / scale, 670);
        bool pools = false;
        EffectPools::initPools([&] { pools = true; });
        for (int i = 0; i < 60 && !pools; ++i) advance(0.016);
        field = std::make_shared<GameFieldView>();
        root->addChild(field);
        Layers layers;
        const CardList cards = tripeaks(layers);
        const Card base(100, 0, 0, 0, {});
        field->prepare(cards, layers, 24, std::make_shared<UsualCard>(&base, 0, 7));
        bool dealt = false;
        field->addEventListener("GameViewEvent_START_ANIMATION_FINISHED", [&](runtime::Event&) { dealt = true; });
        field->showStartAnimation();
        for (int i = 0; i < 1000 && !dealt; ++i) advance(0.016);
        advance(1);
        return dealt && pools;
    }

    void frame() {
        advance(0.016);
        host->render();
        host->painter().backend()->finish();
    }
};

// Every drawn mesh's stage rectangle and the runs of one texture and blend mode, in drawing order.
struct FrameShape {
    std::vector<display::Rectangle> quads;
    int runs = 0;
    const void* lastTexture = nullptr;
    display::BlendMode lastBlend = display::BlendMode::Auto;
    bool any = false;
    display::TextureHandle firstTexture = 0;

    void visit(display::DisplayObject& object, display::BlendMode inherited) {
        if (!object.hasVisibleArea()) return;
        const display::BlendMode blend = object.blendMode() == display::BlendMode::Auto ? inherited : object.blendMode();
        const void* texture = nullptr;
        bool draws = false;
        if (auto* mesh = dynamic_cast<display::Mesh*>(&object)) {
            texture = mesh->texture() ? static_cast<const void*>(mesh->texture()->root()) : nullptr;
            quads.push_back(object.getBounds(object.stage()));
            if (!firstTexture && mesh->texture()) firstTexture = mesh->texture()->root()->currentHandle();
            draws = true;
        } else if (auto* text = dynamic_cast<display::TextField*>(&object)) {
            texture = text->font().get();
            draws = !text->text().empty();
        }
        if (draws) {
            if (!any || texture != lastTexture || blend != lastBlend) ++runs;
            any = true;
            lastTexture = texture;
            lastBlend = blend;
        }
        if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object))
            for (const auto& child : container->children()) visit(*child, blend);
    }
};

// The least the same frame must do: its quads, prebuilt once, one texture, one glDrawArrays.
class RawSide {
public:
    RawSide(display::DisplayHost& host, const std::vector<display::Rectangle>& quads, display::TextureHandle texture) : host_(host) {
        texture_ = texture;
        const char* vsrc = "#version 100\nattribute vec2 p; attribute vec2 t; attribute vec4 c; varying vec2 vt;"
                           "varying vec4 vc; void main(){ vt=t; vc=c; gl_Position=vec4(p.x/640.0-1.0, 1.0-p.y/360.0, 0, 1);}";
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
        std::vector<display::GpuVertex> verts;
        for (const auto& r : quads) {
            const float x = r.x, y = r.y, w = r.width, h = r.height;
            const display::GpuVertex q[4] = {{x, y, 0, 0, 255, 255, 255, 255},
                                             {x + w, y, 1, 0, 255, 255, 255, 255},
                                             {x, y + h, 0, 1, 255, 255, 255, 255},
                                             {x + w, y + h, 1, 1, 255, 255, 255, 255}};
            for (int k : {0, 1, 2, 1, 3, 2}) verts.push_back(q[k]);
        }
        count_ = GLsizei(verts.size());
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(display::GpuVertex)), verts.data(), GL_STATIC_DRAW);
    }
    ~RawSide() {
        glDeleteBuffers(1, &vbo_);
        glDeleteProgram(prog_);
        glUseProgram(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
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
        glDrawArrays(GL_TRIANGLES, 0, count_);
        glFinish();
    }

private:
    display::DisplayHost& host_;
    GLuint texture_ = 0, prog_ = 0, vbo_ = 0;
    GLsizei count_ = 0;
};

template <class Side>
double burstMs(Side& side) {
    const auto start = Clock::now();
    for (int f = 0; f < kFramesPerBurst; ++f) side.frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kFramesPerBurst;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    Scene scene;
    if (!scene.build()) return 1;
    scene.frame();
    const int drawCalls = scene.host->lastFrameStats().drawCalls;
    FrameShape shape;
    shape.visit(scene.host->stage(), display::BlendMode::Normal);

    // Any texture of the frame serves the raw side: its cost is the quads' fill, not their pictures.
    const display::TextureHandle texture = shape.firstTexture;

    std::vector<double> ours, raw;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        ours.push_back(burstMs(scene));
        RawSide side(*scene.host, shape.quads, texture);
        side.frame();
        raw.push_back(burstMs(side));
    }
    const double o = median(ours), r = median(raw);
    std::printf("field frame: views %.3f ms, raw %.3f ms, %zu quads, %d vertices\n", o, r, shape.quads.size(),
                scene.host->lastFrameStats().vertices);
    std::printf("field_frame_ratio %.2f\n", r > 0 ? o / r : 0);
    std::printf("field_draw_calls %d minimum %d\n", drawCalls, shape.runs);
    scene.field->destroy();
    scene.root->removeFromParent(true);
    EffectPools::reset();
    StarlingEnv::setTweens(nullptr);
    StarlingEnv::setJuggler(nullptr);
    ViewEnv::setTimers(nullptr);
    scene.host.reset();
    return 0;
}
