// The island map scrolled across all 13 islands frame after frame (every
// island with its full background, culling on), drawn through the real views
// (tweens advanced, tree traversed, batched, uploaded, drawn), against a
// prebuilt vertex array of the quads of the busiest scroll position, drawn with
// one call. Both sides finish the GPU inside the timed loop and run
// interleaved in one process, several bursts each; the ratio is that of their
// medians.
//
// Last line: "map_frame_ratio X".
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
#include "common/layers/ResizeComponent.h"
#include "common/stage3d/StarlingEnv.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "map/MapController.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapServices.h"
#include "player/PlayerProgress.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Juggler.h"
#include "tween/TweenManager.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRepetitions = 9, kFramesPerBurst = 20;
constexpr double kScrollStep = 37;  // strip units a frame: one island in about 28 frames
using Clock = std::chrono::steady_clock;

fs::path binDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

bool loadArchive(const std::string& prefix) {
    const fs::path dir = binDir() / "content" / "packed";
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

struct Scene {
    runtime::ManualClock clock{100000};
    runtime::ScopedClock scoped{clock};
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    std::unique_ptr<display::DisplayHost> host;
    std::shared_ptr<display::Sprite> root;
    PlayerProgress progress;
    MapServices services;
    std::unique_ptr<MapController> map;
    double x = 0, minX = 0;

    void advance(double seconds) {
        clock.advance(int64_t(seconds * 1000));
        tweens->advanceTime(seconds);
        juggler->advanceTime(seconds);
        anim::Settings::animator()->advanceTime(seconds);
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
        runtime::Files::setInstallFolder(binDir());
        bool art = loadArchive("map_");
        for (const std::string& bad : MapIslandViewDataContainer::resourcesList()) art = loadArchive(bad + "_") && art;
        if (!art) {
            std::fprintf(stderr, "the generated art is missing\n");
            return false;
        }
        auto packed = runtime::Files::readFile(binDir() / "content" / "server" / "first_start.json");
        if (!packed) {
            std::fprintf(stderr, "the packed first-start answer is missing\n");
            return false;
        }
        Constants::init(runtime::Json{{"islands_count", 13}});
        IslandsStorage::init(runtime::Json::parse(std::string(packed->begin(), packed->end()))["data"]["islands"]);
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        anim::Settings::juggler = juggler;
        const float scale = float(kHeight) / 670.f;
        ResizeComponent::setDefaultSize(870, 670);
        ResizeComponent::setCurrentSize(kWidth / scale, 670);
        services.progress = &progress;
        MapServices::install(&services);
        root = std::make_shared<display::Sprite>();
        root->setScale(scale);
        host->stage().addChild(root);
        map = std::make_unique<MapController>(nullptr);
        map->createView({}, {});
        // Every island is built (the strip takes input sooner, once its own island is).
        for (int i = 0; i < 100 && !map->view()->initFinished(); ++i) advance(0.016);
        if (!map->view()->initFinished()) return false;
        root->addChild(map->sharedView());
        // Every island shows its full background, as the resting one does.
        for (StarlingMapIslandView* view : map->view()->views()) {
            view->setIdleState(true);
            view->play();
        }
        advance(0.5);
        minX = -map->view()->islandIndent() * (map->numIslands() - 1);
        return true;
    }

    void place(double stripX) {
        map->view()->setStripX(stripX);
        map->view()->camera().parallax(0, 0);
    }

    void frame() {
        x -= kScrollStep;
        if (x < minX) x = 0;
        place(x);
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
    // The busiest position of the scroll: the most quads on screen.
    FrameShape busiest;
    for (double x = 0; x >= scene.minX; x -= scene.map->view()->islandIndent() / 4) {
        scene.place(x);
        scene.host->render();
        FrameShape shape;
        shape.visit(scene.host->stage(), display::BlendMode::Normal);
        if (shape.quads.size() > busiest.quads.size()) busiest = shape;
    }
    std::vector<double> ours, raw;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        ours.push_back(burstMs(scene));
        RawSide side(*scene.host, busiest.quads, busiest.firstTexture);
        side.frame();
        raw.push_back(burstMs(side));
    }
    const double o = median(ours), r = median(raw);
    std::printf("map frame: views %.3f ms, raw %.3f ms, %zu quads at the busiest place, %d draw calls\n", o, r,
                busiest.quads.size(), scene.host->lastFrameStats().drawCalls);
    std::printf("map_frame_ratio %.2f\n", r > 0 ? o / r : 0);
    scene.root->removeFromParent(true);
    scene.map.reset();
    MapServices::install(nullptr);
    IslandsStorage::reset();
    Constants::reset();
    StarlingEnv::setTweens(nullptr);
    StarlingEnv::setJuggler(nullptr);
    scene.host.reset();
    return 0;
}
