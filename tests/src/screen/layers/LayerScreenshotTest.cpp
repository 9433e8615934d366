// A layer with a dialog over it, drawn headless from the generated art through
// the layer manager: the boot screen as the layer, the information dialog with
// its buttons over it, and the shadow between them. The picture is written to
// the build's screenshots folder for a look; a few sampled pixels are checked.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <filesystem>

#include "LayerFixtures.h"
#include "screen/graphics/GafStorage.h"
#include "screen/layers/AbstractStarlingLayer.h"
#include "screen/layers/LayerManager.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/Bitmap.h"
#include "display/BitmapFont.h"
#include "display/DisplayHost.h"
#include "display/Texture.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"

using namespace game;
using namespace layertest;
namespace fs = std::filesystem;

namespace {

// The generated content lies in the install folder, beside the test programs.
fs::path contentDir() { return fs::read_symlink("/proc/self/exe").parent_path() / "content" / "packed"; }

// The generated file whose name starts with `prefix` and ends with `extension`.
fs::path generated(const fs::path& dir, const std::string& prefix, const std::string& extension) {
    if (!fs::exists(dir)) return {};
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == extension) return entry.path();
    }
    return {};
}

bool decode(const fs::path& archive, std::string& error) {
    if (archive.empty()) {
        error = "archive missing";
        return false;
    }
    auto read = runtime::Files::readFile(archive);
    if (!read) {
        error = "unreadable " + archive.string();
        return false;
    }
    auto bytes = std::make_shared<runtime::Bytes>(std::move(*read));
    bool ok = false;
    GafDecoder::decodeZip(
        bytes, [&] { ok = true; }, [&](const std::string& m) { error = m; }, false, &GafStorage::instance(),
        archive.filename().string());
    return ok;
}

// Registers a generated bitmap font under the face name the art asks for.
void registerFont(const fs::path& fnt, const std::string& face) {
    if (fnt.empty()) return;
    fs::path png = fnt;
    png.replace_extension(".png");
    if (!fs::exists(png)) png = generated(fnt.parent_path(), fnt.stem().string().substr(0, fnt.stem().string().rfind('_')), ".png");
    auto image = runtime::Files::readFile(png);
    auto text = runtime::Files::readFile(fnt);
    if (!image || !text) return;
    auto texture = display::Texture::fromPngBytes(std::vector<uint8_t>(image->begin(), image->end()), png.string());
    if (!texture) return;
    display::BitmapFont::registerFont(face, std::make_shared<display::BitmapFont>(texture, std::string(text->begin(), text->end())));
}

// The information dialog: its clip has its origin in the middle, is drawn for
// 1080 lines and plays its show sequence through the clip runner.
class InfoDialog : public StarlingDialog {
public:
    InfoDialog() : StarlingDialog("MessageDialog") {
        ok = std::make_unique<GameButton>(std::dynamic_pointer_cast<anim::MovieClip>(art::clip(mainMovieClip_, "btn_ok").sharedSelf()));
        close = std::make_unique<GameButton>(std::dynamic_pointer_cast<anim::MovieClip>(art::clip(mainMovieClip_, "btn_close").sharedSelf()));
        ok->setLabel("label", "OK");
        if (auto* title = dynamic_cast<anim::ClipTextField*>(mainMovieClip_->partByPath("title.tf_title"))) title->setText("Velkaro");
        if (auto* message = mainMovieClip_->textField("tf_message")) message->setText("A dialog over the layer");
    }
    std::unique_ptr<GameButton> ok, close;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override { mainMovieClip_->setScale(static_cast<float>(gameHeight / 1080)); }
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override {
        setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
    }
    void playShowAnimation(std::function<void()> complete) override {
        GAFMCUtils::create(mainMovieClip_)->playOnce().then(std::move(complete));
    }
};

class BootLayer : public AbstractStarlingLayer {
public:
    // The art is drawn for 1920 x 1080: scaled to the height and centred across.
    BootLayer() : AbstractStarlingLayer("LoadingLayer") {
        mainMovieClip_->setScale(670.0f / 1080);
        mainMovieClip_->setX((870 - 1920 * 670.0f / 1080) / 2);
    }
    bool storeToStack() override { return false; }
};

int red(uint32_t argb) { return (argb >> 16) & 255; }
int green(uint32_t argb) { return (argb >> 8) & 255; }
int blue(uint32_t argb) { return argb & 255; }
int lightness(uint32_t argb) { return red(argb) + green(argb) + blue(argb); }

}  // namespace

TEST(LayerScreenshot, DialogOverALayerWithItsShadow) {
    std::string error;
    const fs::path content = contentDir();
    if (!decode(generated(content, "dialogs_", ".zip"), error)) GTEST_SKIP() << "no generated dialogs: " << error;
    ASSERT_TRUE(decode(content / "boot" / "LoadingLayer.zip", error)) << error;
    registerFont(generated(content, "Corvella_Bold_clffffff_sh000000_45__0_", ".fnt"), "Corvella_Bold");
    registerFont(generated(content, "Corvella_Regular_clffffff_26__0_", ".fnt"), "Corvella_Regular");

    display::DisplayHostOptions options;
    options.window.width = 870;
    options.window.height = 670;
    options.window.highDpi = false;
    options.window.vsync = false;
    auto host = display::DisplayHost::create(options, runtime::Clock::instance(), &error);
    if (!host) GTEST_SKIP() << "no OpenGL ES context: " << error;

    runtime::ManualClock clock(10000);
    runtime::ScopedClock scoped(clock);
    auto juggler = std::make_shared<runtime::Juggler>();
    StarlingEnv::setJuggler(juggler);
    auto tweens = std::make_shared<tween::TweenManager>();
    StarlingEnv::setTweens(tweens);
    {
        auto dm = std::make_shared<GpuDisplayManager>(host->sharedStage());
        LayerManager lm(dm, std::make_shared<Config>());
        lm.size().setStretchWidth();
        auto layer = std::make_shared<BootLayer>();
        lm.showLayer(layer);
        const display::Bitmap before = host->screenshot();

        auto dialog = std::make_shared<InfoDialog>();
        lm.showDialog(dialog);
        for (int i = 0; i < 40; ++i) {
            clock.advance(25);
            juggler->advanceTime(0.025);
            tweens->advanceTime(0.025);
        }
        EXPECT_TRUE(dialog->shown);
        const display::Bitmap shot = host->screenshot();
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        fs::create_directories(dir);
        display::PngCodec::save(shot, (dir / "layer-with-dialog.png").string());

        // Outside the dialog the layer shows through the shadow, darkened to about 0.3.
        for (auto [x, y] : {std::pair{20, 20}, std::pair{850, 650}}) {
            EXPECT_LT(lightness(shot.getPixel(x, y)), lightness(before.getPixel(x, y)) * 0.45 + 6) << x << "," << y;
            EXPECT_GT(lightness(before.getPixel(x, y)), 60) << "the layer is drawn";
        }
        // The dialog's cream paper in the middle, its green button below the message.
        const uint32_t paper = shot.getPixel(435 - 120, 335 - 40);
        EXPECT_GT(lightness(paper), 600);
        const uint32_t button = shot.getPixel(435 - 60, 335 + static_cast<int>(150 * 670.0 / 1080));
        EXPECT_GT(green(button), red(button) + 30);
    }
    StarlingEnv::setTweens(nullptr);
    StarlingEnv::setJuggler(nullptr);
}
