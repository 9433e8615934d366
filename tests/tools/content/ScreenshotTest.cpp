// Renders the generated art through the GPU display list, headless: a sheet of
// every card face and the boot screen's clip. Each screenshot is written to the
// build's screenshots folder for a look, and a few sampled pixels are checked.
#include "GeneratedContent.h"

#include "anim/Converter.h"
#include "anim/MovieClip.h"
#include "anim/ZipReader.h"
#include "anim/ZipWriter.h"
#include "art/CardFaces.h"
#include "core/Anim.h"
#include "core/Atlas.h"
#include "art/Cards.h"
#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "display/TextureAtlas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/runtime/TempFolder.h"

namespace fs = std::filesystem;
using namespace content;

namespace {

// A clip drawn as it stands on one frame: the archive's images placed by the
// frame's matrices, nested timelines on a frame of their own choosing. Enough to
// see the art; the animation player proper plays the clips in the game.
class FramePainter {
public:
    explicit FramePainter(const fs::path& archive) {
        anim::Converter converter([](anim::Converter::Task task) { task(); });
        converter.setParseAsync(false);
        converter.convert(fixture::readFile(archive), archive.filename().string());
        error_ = converter.errorMessage();
        if (!error_.empty() || converter.bundle().assets.empty()) return;
        asset_ = converter.bundle().assets[0];
        const anim::AssetData& data = asset_.timelines.front()->asset();
        for (const anim::AtlasSource& source : data.atlases) {
            auto texture = display::Texture::fromPngBytes(source.image, source.source, 1, &error_);
            if (!texture) return;
            auto atlas = std::make_shared<display::TextureAtlas>(texture);
            for (const auto& [name, r] : source.regions) {
                std::optional<display::Rectangle> frame;
                if (r.frame) frame = display::Rectangle(r.frame->x, r.frame->y, r.frame->width, r.frame->height);
                atlas->addRegion(name, display::Rectangle(r.region.x, r.region.y, r.region.width, r.region.height), frame,
                                 r.rotated);
            }
            atlases_.push_back(atlas);
        }
    }

    const std::string& error() const { return error_; }

    // `frames` picks the frame of named parts anywhere below (1 when not given); a
    // part given frame 0 is left out, as a view hides it.
    std::shared_ptr<display::Sprite> paint(const std::string& linkage, const std::map<std::string, int>& frames = {},
                                           int frame = 1) const {
        for (const auto& t : asset_.timelines)
            if (t->linkage() == linkage) return paint(t->config(), frame, frames);
        return nullptr;
    }

private:
    std::shared_ptr<display::Texture> texture(const std::string& region) const {
        for (const auto& atlas : atlases_)
            if (auto t = atlas->getTexture(region)) return t;
        return nullptr;
    }

    const anim::TimelineConfig* timeline(int id) const {
        for (const auto& t : asset_.timelines)
            if (t->config().id == id) return &t->config();
        return nullptr;
    }

    std::shared_ptr<display::DisplayObject> object(const anim::TimelineConfig& t, const anim::FrameInstance& instance,
                                                   const std::map<std::string, int>& frames) const {
        const anim::AnimationObject* object = t.object(instance.id);
        if (!object) return nullptr;
        std::shared_ptr<display::DisplayObject> shown;
        if (object->type == anim::ObjectType::Texture) {
            auto tex = texture(object->region);
            if (tex) shown = std::make_shared<display::Image>(tex);
        } else if (object->type == anim::ObjectType::Timeline) {
            auto name = t.names.find(instance.id);
            auto chosen = name == t.names.end() ? frames.end() : frames.find(name->second);
            if (chosen != frames.end() && chosen->second == 0) return nullptr;
            // A frame the timeline does not have (a part of the same name elsewhere) shows frame 1.
            if (const anim::TimelineConfig* nested = timeline(object->timelineId)) {
                int f = chosen == frames.end() || chosen->second > nested->frameCount ? 1 : chosen->second;
                shown = paint(*nested, f, frames);
            }
        }
        if (!shown) return nullptr;
        const anim::Matrix& m = instance.matrix;
        shown->setTransformationMatrix(display::Matrix(float(m.a), float(m.b), float(m.c), float(m.d), float(m.tx), float(m.ty)));
        shown->setAlpha(float(instance.alpha));
        return shown;
    }

    std::shared_ptr<display::Sprite> paint(const anim::TimelineConfig& t, int frame,
                                           const std::map<std::string, int>& frames) const {
        auto sprite = std::make_shared<display::Sprite>();
        if (frame < 1 || frame > static_cast<int>(t.frames.size())) return sprite;
        for (const anim::FrameInstance& instance : t.frames[frame - 1].instances) {
            const anim::AnimationObject* o = t.object(instance.id);
            if (!o || o->mask) continue;
            auto shown = object(t, instance, frames);
            if (!shown) continue;
            if (instance.maskId)
                for (const anim::FrameInstance& m : t.frames[frame - 1].instances) {
                    if (m.id != *instance.maskId) continue;
                    // A mask lies in the space of the object it masks.
                    auto mask = object(t, m, frames);
                    if (mask)
                        mask->setTransformationMatrix(
                            mask->transformationMatrix().concat(shown->transformationMatrix().inverted()));
                    shown->setMask(mask);
                }
            sprite->addChild(shown);
        }
        return sprite;
    }

    anim::Asset asset_;
    std::vector<std::shared_ptr<display::TextureAtlas>> atlases_;
    std::string error_;
};

fs::path resourceFile(const std::string& name) {
    std::string list = [] {
        content::Bytes b = fixture::readFile(fixture::builtContent() / "resources.xml");
        return std::string(b.begin(), b.end());
    }();
    std::string key = "<res name=\"" + name + "\" path=\"";
    auto at = list.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    return fixture::builtContent() / list.substr(at, list.find('"', at) - at);
}

std::unique_ptr<display::DisplayHost> makeHost(int width, int height) {
    display::DisplayHostOptions options;
    options.window.width = width;
    options.window.height = height;
    options.window.highDpi = false;
    options.window.vsync = false;
    options.color = 0xFF1B5E38;
    return display::DisplayHost::create(options);
}

void keep(const display::Bitmap& shot, const std::string& name) {
    fs::create_directories(VELKARO_SCREENSHOT_DIR);
    display::PngCodec::save(shot, (fs::path(VELKARO_SCREENSHOT_DIR) / name).string());
}

int red(uint32_t argb) { return (argb >> 16) & 255; }
int green(uint32_t argb) { return (argb >> 8) & 255; }
int blue(uint32_t argb) { return argb & 255; }

// The frames a card view gives the combined face's parts: the rank's pips show the suit.
std::map<std::string, int> faceFrames(int suit, int value, int bg = 1) {
    std::map<std::string, int> frames{{"bg", bg}, {"suit", suit + 1}, {"value", art::cards::isRed(suit) ? value + 13 : value}};
    for (int i = 1; i <= 10; ++i) frames["pip_" + std::to_string(i)] = suit + 1;
    frames["pip_ace"] = suit + 1;
    return frames;
}

bool suitInk(int suit, uint32_t p) {
    return art::cards::isRed(suit) ? red(p) > 150 && green(p) < 90 : red(p) + green(p) + blue(p) < 200;
}

// A face drawn at full size with its centre at (cx, cy): number cards show their
// pips where the usual layout puts them and paper where it does not, an ace one
// large pip, a court card its figure's panel; the paper shows at the right edge.
void checkFace(const display::Bitmap& shot, int cx, int cy, int suit, int value) {
    const int left = cx - art::cards::kWidth / 2, top = cy - art::cards::kHeight / 2;
    auto at = [&](double x, double y) { return shot.getPixel(left + int(std::lround(x)), top + int(std::lround(y))); };
    const auto layout = art::faces::pipLayout(value);
    std::vector<art::faces::PipPlace> everywhere;
    for (int v = 2; v <= 10; ++v)
        for (const auto& p : art::faces::pipLayout(v)) everywhere.push_back(p);
    if (value >= 2 && value <= 10) {
        for (const auto& p : layout) EXPECT_TRUE(suitInk(suit, at(p.x, p.y))) << "pip missing: suit " << suit << " value " << value;
        for (const auto& q : everywhere) {
            bool near = false;
            for (const auto& p : layout) near = near || std::hypot(p.x - q.x, p.y - q.y) < art::faces::kPipSize;
            if (near) continue;
            const uint32_t paper = at(q.x, q.y);
            EXPECT_GT(red(paper) + green(paper) + blue(paper), 600) << "extra pip: suit " << suit << " value " << value;
        }
    } else if (value == 1) {
        EXPECT_TRUE(suitInk(suit, at(art::cards::kWidth / 2.0, art::cards::kHeight / 2.0 + 4))) << "suit " << suit;
    } else {
        const uint32_t figure = at(art::cards::kWidth / 2.0, 74);  // the face of the figure
        EXPECT_GT(red(figure), green(figure)) << "suit " << suit << " value " << value;
        EXPECT_LT(red(figure) + green(figure) + blue(figure), 700) << "suit " << suit << " value " << value;
    }
    const uint32_t paper = at(art::cards::kWidth - 16, art::cards::kHeight / 2.0);
    EXPECT_GT(red(paper) + green(paper) + blue(paper), 600) << "suit " << suit << " value " << value;
    // The rank in the top-left corner has ink of the suit's colour.
    int ink = 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 4; x < 34; ++x) ink += suitInk(suit, at(x, y));
    EXPECT_GT(ink, 30) << "suit " << suit << " value " << value;
}

}  // namespace

TEST(Screenshots, SheetOfEveryCardFaceShowsReadableSuitsOnCreamPaper) {
    FramePainter cards(resourceFile("cards"));
    ASSERT_TRUE(cards.error().empty()) << cards.error();
    const int cellW = 136, cellH = 184, columns = 13;
    const std::vector<std::string> specials = {
        "CardBack", "SpecialCardHunter", "SpecialCardVictim", "SpecialCardKey", "BonusHurricaneCard",
        "BonusBlackHurricaneCard", "BonusRedHurricaneCard", "BonusFlowerCard", "BonusGoldenCard", "WildCard",
        "LuckyCard", "LuckyCardBack", "RandomCard", "BonusCoinsCardBack1", "BonusCoinsCardBack2",
        "SpecialCardRemoverBack", "SpecialCardLockOverlay", "SpecialCardSealOverlay", "SpecialCardTimerOverlay"};
    const int rows = 4 + static_cast<int>((specials.size() + 1 + columns - 1) / columns);
    auto host = makeHost(columns * cellW, rows * cellH);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    auto place = [&](std::shared_ptr<display::Sprite> card, int column, int row) {
        ASSERT_TRUE(card);
        card->setX(column * cellW + cellW / 2.0f);
        card->setY(row * cellH + cellH / 2.0f);
        card->setScale(float(1 / art::cards::kScale));  // the pictures at their own size
        host->stage().addChild(card);
    };
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            place(cards.paint("CombinedCard", faceFrames(suit, value)), value - 1, suit);
        }
    place(cards.paint("CombinedCard", faceFrames(3, 7, 2)), 0, 4);
    for (std::size_t i = 0; i < specials.size(); ++i) {
        int slot = static_cast<int>(i) + 1;
        place(cards.paint(specials[i]), slot % columns, 4 + slot / columns);
    }
    display::Bitmap shot = host->screenshot();
    keep(shot, "cards.png");

    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            const int cx = (value - 1) * cellW + cellW / 2, cy = suit * cellH + cellH / 2;
            checkFace(shot, cx, cy, suit, value);
            EXPECT_LT(red(shot.getPixel(cx + cellW / 2 - 1, cy)), 60);
        }
    // The jack, the queen and the king each have a figure of their own.
    for (int suit = 0; suit < 4; ++suit)
        for (auto [a, b] : {std::pair{11, 12}, {11, 13}, {12, 13}}) {
            int differing = 0;
            for (int y = 30; y < 120; y += 6)
                for (int x = 40; x < 90; x += 6) {
                    const uint32_t p = shot.getPixel((a - 1) * cellW + 4 + x, suit * cellH + 4 + y);
                    const uint32_t q = shot.getPixel((b - 1) * cellW + 4 + x, suit * cellH + 4 + y);
                    differing += std::abs(red(p) - red(q)) + std::abs(green(p) - green(q)) + std::abs(blue(p) - blue(q)) > 90;
                }
            EXPECT_GT(differing, 12) << "suit " << suit << ": ranks " << a << " and " << b << " look alike";
        }
    // The back is blue.
    uint32_t back = shot.getPixel(1 * cellW + cellW / 2 - 40, 4 * cellH + cellH / 2);
    EXPECT_GT(blue(back), red(back) + 40);
}

TEST(Screenshots, BootScreenClipShowsSkySeaLogoProgressAndThenThePlayButton) {
    FramePainter boot(fixture::builtContent() / "boot" / "LoadingLayer.zip");
    ASSERT_TRUE(boot.error().empty()) << boot.error();
    auto host = makeHost(960, 540);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    // While loading: the buttons and the login spinner are hidden. Loading done:
    // the content has played to its end and only the Play button is shown.
    const int contentEnd = 20;
    struct Shot {
        const char* file;
        std::map<std::string, int> frames;
    };
    const Shot shots[] = {
        {"boot-loading.png", {{"btn_login", 0}, {"btn_play_without_login", 0}, {"btn_play", 0}, {"login_preloader", 0}}},
        {"boot-play.png", {{"content", contentEnd}, {"label", 2}, {"btn_login", 0}, {"btn_play_without_login", 0}, {"login_preloader", 0}}},
    };
    std::vector<display::Bitmap> bitmaps;
    for (const Shot& s : shots) {
        host->stage().removeChildren(0, -1, true);
        auto layer = boot.paint("LoadingLayer", s.frames);
        ASSERT_TRUE(layer);
        // The art is made for 1920 x 1080; the layer scales it to the screen.
        layer->setScaleX(0.5f);
        layer->setScaleY(0.5f);
        host->stage().addChild(layer);
        bitmaps.push_back(host->screenshot());
        keep(bitmaps.back(), s.file);
    }
    const display::Bitmap& loading = bitmaps[0];
    uint32_t sky = loading.getPixel(40, 20);
    EXPECT_GT(blue(sky), red(sky) + 60) << "sky";
    uint32_t sea = loading.getPixel(40, 520);
    EXPECT_GT(blue(sea), red(sea) + 60) << "sea";
    // The logo's gold letters above the middle.
    bool gold = false;
    for (int x = 300; x < 660 && !gold; ++x) {
        uint32_t p = loading.getPixel(x, 160);
        gold = red(p) > 200 && green(p) > 160 && blue(p) < 120;
    }
    EXPECT_TRUE(gold) << "logo";
    // The progress bar's green stripes at its left end, its dark frame at its right.
    uint32_t bar = loading.getPixel(480 - 140, 270 + 150);
    EXPECT_GT(green(bar), red(bar) + 40) << "progress bar";
    // Loading done: the Play button's green plate stands where the bar was, wide.
    const display::Bitmap& play = bitmaps[1];
    uint32_t plate = play.getPixel(480 - 75, 270 + 150 - 14);
    EXPECT_GT(green(plate), red(plate) + 40) << "play button";
    uint32_t beside = play.getPixel(480 - 140, 270 + 150);
    EXPECT_FALSE(green(beside) > red(beside) + 40 && green(beside) > blue(beside)) << "the bar has faded out";
}

TEST(Screenshots, LoadingOverlayClipShowsItsSpinnerOnTheDarkCover) {
    FramePainter loading(resourceFile("loading"));
    ASSERT_TRUE(loading.error().empty()) << loading.error();
    auto host = makeHost(870, 670);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    host->stage().setColor(0xFF000000);
    auto clip = loading.paint("LoadingAnimation");
    ASSERT_TRUE(clip);
    clip->setX(435);
    clip->setY(335);
    host->stage().addChild(clip);
    auto arrow = loading.paint("LearningArrow");
    ASSERT_TRUE(arrow);
    arrow->setX(435);
    arrow->setY(180);
    host->stage().addChild(arrow);
    display::Bitmap shot = host->screenshot();
    keep(shot, "loading-overlay.png");
    // The spinner's brightest dot sits just left of twelve o'clock; its faintest
    // dot, just right of it, is much darker.
    int brightest = 0, faintest = 255;
    for (int dx = -20; dx <= -4; ++dx) brightest = std::max(brightest, red(shot.getPixel(435 + dx, 335 - 45)));
    for (int dx = 4; dx <= 20; ++dx) faintest = std::min(faintest, std::max(1, red(shot.getPixel(435 + dx, 335 - 45))));
    EXPECT_GT(brightest, 200);
    EXPECT_LT(faintest, 120);
    EXPECT_EQ(red(shot.getPixel(435, 335)), 0) << "the spinner's middle is open";
    uint32_t tip = shot.getPixel(435, 180 + 30);
    EXPECT_GT(red(tip), 200) << "the arrow is yellow to orange";
}

TEST(Screenshots, DialogFramesAndButtonsStandOnTheirPlates) {
    FramePainter dialogs(resourceFile("dialogs"));
    FramePainter buttons(resourceFile("buttons"));
    ASSERT_TRUE(dialogs.error().empty()) << dialogs.error();
    ASSERT_TRUE(buttons.error().empty()) << buttons.error();
    auto host = makeHost(1280, 720);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    // Dialogs rest on the last frame of their show animation; art is for full HD.
    struct Placed {
        FramePainter* painter;
        const char* linkage;
        float x, y, scale;
        int frame;
    };
    const Placed placed[] = {
        {&dialogs, "MessageDialog", 330, 250, 0.6f, 10},
        {&dialogs, "QuestionDialog", 950, 250, 0.6f, 10},
        {&buttons, "ButtonGreen", 160, 600, 0.8f, 1},
        {&buttons, "ButtonBlue", 440, 600, 0.8f, 2},
        {&buttons, "ButtonOrange", 720, 600, 0.8f, 3},
        {&buttons, "ButtonRed", 1000, 600, 0.8f, 1},
        {&buttons, "ButtonClose", 1200, 600, 1.0f, 1},
    };
    for (const Placed& p : placed) {
        auto clip = p.painter->paint(p.linkage, {}, p.frame);
        ASSERT_TRUE(clip) << p.linkage;
        clip->setX(p.x);
        clip->setY(p.y);
        clip->setScaleX(p.scale);
        clip->setScaleY(p.scale);
        host->stage().addChild(clip);
    }
    display::Bitmap shot = host->screenshot();
    keep(shot, "dialogs.png");
    // Parchment inside the panel, wood at its rim.
    uint32_t parchment = shot.getPixel(330 - 150, 250 - 60);
    EXPECT_GT(red(parchment), 220);
    EXPECT_GT(green(parchment), 200);
    uint32_t rim = shot.getPixel(330 - int(360 * 0.6f) + 4, 250);
    EXPECT_LT(blue(rim), 90);
    EXPECT_GT(red(rim), blue(rim) + 40);
    uint32_t green_button = shot.getPixel(160 - 80, 600);
    EXPECT_GT(green(green_button), red(green_button) + 40);
    uint32_t blue_button = shot.getPixel(440 - 80, 600);
    EXPECT_GT(blue(blue_button), red(blue_button) + 60);
}

TEST(Screenshots, CardFacesPlayedByTheAnimationPlayerMatchTheirRankAndSuit) {
    // The same faces through the game's own clip player: the combined face with
    // its parts stopped on the suit's and the rank's frames, as the card views set them.
    anim::Converter converter([](anim::Converter::Task task) { task(); });
    converter.setParseAsync(false);
    converter.convert(fixture::readFile(resourceFile("cards")), "cards.zip");
    ASSERT_EQ(converter.bundle().assets.size(), 1u) << converter.errorMessage();
    std::shared_ptr<anim::Timeline> combined;
    for (const auto& t : converter.bundle().assets[0].timelines)
        if (t->linkage() == "CombinedCard") combined = t;
    ASSERT_TRUE(combined);
    const int cellW = 136, cellH = 184;
    auto host = makeHost(13 * cellW, 4 * cellH);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            auto face = std::make_shared<anim::MovieClip>(combined, -1, false);
            face->stop(true);
            ASSERT_TRUE(face->clip("suit") && face->clip("value") && face->clip("bg"));
            face->clip("suit")->gotoAndStop(suit + 1);
            face->clip("value")->gotoAndStop(art::cards::isRed(suit) ? value + 13 : value);
            face->clip("bg")->gotoAndStop(1);
            for (const auto& child : face->clip("value")->children())
                if (auto* pip = dynamic_cast<anim::MovieClip*>(child.get())) pip->gotoAndStop(suit + 1);
            face->setScale(float(1 / art::cards::kScale));
            face->setX((value - 1) * cellW + cellW / 2.0f);
            face->setY(suit * cellH + cellH / 2.0f);
            host->stage().addChild(face);
        }
    display::Bitmap shot = host->screenshot();
    keep(shot, "cards-player.png");
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) checkFace(shot, (value - 1) * cellW + cellW / 2, suit * cellH + cellH / 2, suit, value);
}

// The tool writes archives with their description compiled; drawn, such an
// archive shows on every frame exactly what its JSON description, region list
// and image (the form the tool wrote before, which the player still reads)
// show: nested clips on frames of their own, turned, scaled and faded parts.
TEST(Screenshots, ACompiledArchiveDrawsTheFramesItsJsonFormDrew) {
    auto host = makeHost(200, 120);
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    auto solid = [](int w, int h, double r, double g, double b) {
        CanvasPtr c = makeCanvas(w, h);
        cairo_set_source_rgba(c->cr(), r, g, b, 1);
        cairo_paint(c->cr());
        return c;
    };
    AtlasBuilder atlas("pair");
    atlas.add("red", solid(30, 20, 1, 0, 0));
    atlas.add("blue", solid(16, 40, 0, 0.2, 1));
    const AtlasFiles files = atlas.build();
    AnimArchive archive("pair");
    archive.useAtlas(files);
    AnimTimeline& inner = archive.timeline("", 3);
    const int blue = inner.texture("blue");
    for (int f = 1; f <= 3; ++f) inner.frame(f, {Place(blue, Matrix::rotated(0.3 * f, 10.0 * f, 5), 1 - 0.2 * f)});
    AnimTimeline& outer = archive.timeline("Pair", 4);
    const int red = outer.texture("red", "bg");
    const int nested = outer.clip(inner, "inner");
    outer.frame(1, {Place(red, Matrix::at(5, 5)), Place(nested, Matrix::scaled(1.5, 1, 60, 20))});
    outer.frame(3, {Place(nested, Matrix::at(100, 50), 0.5), Place(red, Matrix::scaled(2, 2, 120, 10))});
    outer.stopAt(4);
    outer.sequence("end", 3, 4);

    TempFolder tmp;
    auto write = [&tmp](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(tmp.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return tmp.path() / name;
    };
    const std::vector<uint8_t> compiledBytes = archive.build();
    const anim::ZipReader entries(compiledBytes);
    EXPECT_TRUE(entries.contains("pair.anim"));
    EXPECT_FALSE(entries.contains("pair.json"));
    anim::ZipWriter described;
    described.add("pair.json", archive.description());
    described.add("pair.xml", files.xml);
    described.add("pair.png", files.png);
    FramePainter compiled(write("compiled.zip", compiledBytes));
    FramePainter json(write("described.zip", described.finish()));
    ASSERT_EQ(compiled.error(), "");
    ASSERT_EQ(json.error(), "");
    int drawn = 0;
    for (int frame = 1; frame <= 4; ++frame)
        for (int innerFrame = 1; innerFrame <= 3; ++innerFrame) {
            std::vector<display::Bitmap> shots;
            for (const FramePainter* painter : {&compiled, &json}) {
                host->stage().removeChildren(0, -1, true);
                auto clip = painter->paint("Pair", {{"inner", innerFrame}}, frame);
                ASSERT_TRUE(clip);
                host->stage().addChild(clip);
                shots.push_back(host->screenshot());
            }
            ASSERT_EQ(shots[0].width, shots[1].width);
            ASSERT_EQ(shots[0].height, shots[1].height);
            int differing = 0, coloured = 0;
            for (int y = 0; y < shots[0].height; ++y)
                for (int x = 0; x < shots[0].width; ++x) {
                    differing += shots[0].getPixel(x, y) != shots[1].getPixel(x, y);
                    coloured += shots[0].getPixel(x, y) != shots[0].getPixel(0, 0);
                }
            EXPECT_EQ(differing, 0) << "frame " << frame << ", the nested clip on frame " << innerFrame;
            drawn += coloured > 0;
        }
    // Every frame shows something: the comparison is of drawn pictures.
    EXPECT_EQ(drawn, 12);
}
