// Animation archives: every generated archive converts, and the clips the views
// build by name are there with the parts and frames they read.
#include "GeneratedContent.h"

#include "anim/Converter.h"
#include "core/Zip.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using namespace content;

namespace {

// The result of converting one archive. The pointers in byLinkage lead into timelines reached
// through bundle, so the whole Converted has to stay alive while any of those configs is in use;
// the tests hold it in a local variable for that reason.
struct Converted {
    bool ok = false;
    std::string error;
    std::map<std::string, const anim::TimelineConfig*> byLinkage;
    anim::Bundle bundle;
};

Converted convert(const fs::path& file) {
    Converted result;
    // The runner handed to the converter executes each task on the spot, and asynchronous parsing
    // is turned off as well, so the error and the bundle can be read as soon as convert() returns,
    // with nothing to wait for.
    anim::Converter converter([](anim::Converter::Task task) { task(); });
    converter.setParseAsync(false);
    converter.convert(fixture::readFile(file), file.filename().string());
    result.error = converter.errorMessage();
    // An archive that reports no error but yields no asset counts as failed too. In that case
    // error stays empty, and a failing test prints no reason after the colon.
    result.ok = result.error.empty() && !converter.bundle().assets.empty();
    result.bundle = converter.bundle();
    // The map is filled from the copy kept in result, not from the converter, which goes away when
    // this function returns. Timelines without a linkage name are left out and can be reached only
    // through part(). If two timelines share a linkage, the later one replaces the earlier.
    for (const anim::Asset& asset : result.bundle.assets)
        for (const auto& t : asset.timelines)
            if (!t->linkage().empty()) result.byLinkage[t->linkage()] = &t->config();
    return result;
}

// Searches subfolders too, so the archives under boot are included. Directory iteration has no
// specified order; sorting makes the tests visit the archives, and report their failures, in the
// same order on each run.
std::vector<fs::path> archives() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fixture::builtContent()))
        if (entry.path().extension() == ".zip") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Resolves a named part in three steps: the name gives an instance id, the instance gives an
// object, and the object's timelineId gives the nested clip's config. Null means either that the
// name is absent or that the part is not a timeline, so use named() for a part of another kind.
// Callers must check the result before going one level deeper.
const anim::TimelineConfig* part(const Converted& c, const anim::TimelineConfig& t, const std::string& name) {
    for (const auto& [instance, partName] : t.names) {
        if (partName != name) continue;
        const anim::AnimationObject* object = t.object(instance);
        if (!object || object->type != anim::ObjectType::Timeline) return nullptr;
        // The object carries only a timeline id, so the whole bundle is searched for it. A
        // timeline matches only if its id agrees and its own asset data names the asset it is
        // listed under.
        for (const anim::Asset& asset : c.bundle.assets)
            for (const auto& timeline : asset.timelines)
                if (timeline->config().id == object->timelineId && timeline->asset().assetId == asset.id)
                    return &timeline->config();
    }
    return nullptr;
}

// Tells only whether an instance carries the name, whatever kind of object it is. It therefore
// also accepts the parts for which part() answers null because they are not timelines.
bool named(const anim::TimelineConfig& t, const std::string& name) {
    for (const auto& [instance, partName] : t.names)
        if (partName == name) return true;
    return false;
}

// Finds the archive through resources.xml by its resource name, so a test need not know the file's
// path. In pugixml a failed lookup gives a null node whose attributes read as empty text, so an
// unlisted name leaves just the content folder as the path.
Converted convertResource(const std::string& resource) {
    pugi::xml_document list;
    list.load_file((fixture::builtContent() / "resources.xml").c_str());
    pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", resource.c_str());
    return convert(fixture::builtContent() / res.attribute("path").value());
}

}  // namespace

TEST(Zip, WritesTheSameBytesForTheSameEntries) {
    // Each call starts from a new ZipArchive, so the comparison below is between two separate
    // builds and not between two reads of one result. The entries differ in kind: a long run of
    // one character and three raw bytes.
    auto make = [] {
        ZipArchive zip;
        zip.add("a.json", std::string(200, 'x'));
        zip.add("b.bin", Bytes{1, 2, 3});
        return zip.finish();
    };
    Bytes first = make();
    EXPECT_EQ(first, make());
    // A ZIP without entries is only its 22-byte end record, so a longer result must hold more than
    // that. The assertion also makes the two index reads below valid. ZIP records begin with the
    // letters PK.
    ASSERT_GT(first.size(), 22u);
    EXPECT_EQ(first[0], 'P');
    EXPECT_EQ(first[1], 'K');
}

TEST(GeneratedArchives, EveryArchiveConvertsAndIsNamedAfterItsAsset) {
    std::vector<fs::path> files = archives();
    // Without a minimum, an empty content folder would let the loop run zero times and the test
    // pass with nothing checked.
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        Converted c = convert(file);
        EXPECT_TRUE(c.ok) << file << ": " << c.error;
        // A failed archive is recorded and skipped, so the remaining ones are still checked. The
        // skip also keeps assets[0] from being read on an empty list, since ok requires at least
        // one asset.
        if (!c.ok) continue;
        // The resource name, the archive's name and the asset id agree, so that
        // releasing the resource releases its timelines.
        std::string stem = file.stem().string();
        std::string asset = c.bundle.assets[0].id;
        // rfind with start 0 can match only at the beginning, which makes this a prefix test: for
        // asset "cards", the stems "cards" and "cards_2" both give 0, while "my_cards" gives npos.
        // The file name may therefore carry a suffix after the asset id.
        EXPECT_EQ(stem.rfind(asset, 0), 0u) << file << " holds asset " << asset;
    }
}

TEST(GeneratedArchives, CardClipsHaveThePartsAndFramesTheCardViewsRead) {
    Converted c = convertResource("cards");
    ASSERT_TRUE(c.ok) << c.error;
    for (const char* linkage : {"CombinedCard", "CardBack", "CardGlowFilter", "SpecialCardLockOverlay",
                                "SpecialCardSealOverlay", "SpecialCardTimerOverlay", "SpecialCardUnsealOverlay",
                                "SpecialCardUnlockOverlay", "SpecialCardTimerOutOverlay", "SpecialCardRemoverBack",
                                "SpecialCardRemoverAnimation", "SpecialCardHunter", "SpecialCardVictim", "SpecialCardKey",
                                "BonusHurricaneCard", "BonusBlackHurricaneCard", "BonusRedHurricaneCard",
                                "BonusFlowerCard", "BonusGoldenCard", "WildCard", "LuckyCard", "LuckyCardBack",
                                "RandomCard", "BonusCoinsCardBack1", "BonusCoinsCardBack2"})
        EXPECT_TRUE(c.byLinkage.count(linkage)) << linkage;
    const anim::TimelineConfig& combined = *c.byLinkage["CombinedCard"];
    struct PartFrames {
        const char* name;
        int frames;
    };
    // The counts are exact, not minimums: a nested clip with one frame more or fewer fails.
    // Changing the number of frames drawn for a part means changing its row here.
    for (PartFrames p : {PartFrames{"bg", 3}, PartFrames{"suit", 4}, PartFrames{"value", 26}}) {
        const anim::TimelineConfig* nested = part(c, combined, p.name);
        ASSERT_TRUE(nested) << p.name;
        EXPECT_EQ(nested->frameCount, p.frames) << p.name;
    }
    const anim::TimelineConfig& timer = *c.byLinkage["SpecialCardTimerOverlay"];
    // Each nested clip is asserted before it is dereferenced on the next line, because part()
    // answers null for a missing one. Keep the assertion and its use in this order when adding
    // parts.
    ASSERT_TRUE(part(c, timer, "fill"));
    EXPECT_TRUE(named(*part(c, timer, "fill"), "content"));
    ASSERT_TRUE(part(c, timer, "bomb"));
    EXPECT_TRUE(part(c, *part(c, timer, "bomb"), "fire"));
    // The bomb lies two levels deeper here than in SpecialCardTimerOverlay: animation,
    // bomb_container, bomb, fire, against bomb, fire there. The two overlays need separate walks,
    // and moving the bomb in one does not affect the other.
    const anim::TimelineConfig* animation = part(c, *c.byLinkage["SpecialCardTimerOutOverlay"], "animation");
    ASSERT_TRUE(animation);
    const anim::TimelineConfig* container = part(c, *animation, "bomb_container");
    ASSERT_TRUE(container);
    ASSERT_TRUE(part(c, *container, "bomb"));
    EXPECT_TRUE(part(c, *part(c, *container, "bomb"), "fire"));
    const anim::TimelineConfig* rays = part(c, *c.byLinkage["LuckyCardBack"], "rays");
    ASSERT_TRUE(rays);
    EXPECT_TRUE(named(*rays, "day"));
    EXPECT_TRUE(named(*rays, "night"));
}

TEST(GeneratedArchives, FieldEffectClipsHaveThePartsAndLabelsTheEffectsRead) {
    Converted c = convertResource("field_effects");
    ASSERT_TRUE(c.ok) << c.error;
    for (const char* linkage : {"ScoreAnimation", "CoinsParticles", "PointsParticles", "FlyingParticleEffect", "ExplosionEffect",
                                "BombExplosionEffect", "RemoverAnimation", "WinFirework_0", "WinFirework_1", "WinFirework_2",
                                "WinFirework_3"}) {
        // This has to be an assertion and not an expectation: operator[] on a map inserts a null
        // pointer for a missing key, and the next line dereferences what it returns.
        ASSERT_TRUE(c.byLinkage.count(linkage)) << linkage;
        EXPECT_GT(c.byLinkage[linkage]->frameCount, 1) << linkage << " plays once, so it has frames to play";
    }
    const anim::TimelineConfig* mc = part(c, *c.byLinkage["ScoreAnimation"], "mc");
    ASSERT_TRUE(mc);
    for (const char* name : {"value_tf", "streak_tf", "coin"}) EXPECT_TRUE(named(*mc, name)) << name;
    const anim::TimelineConfig& remover = *c.byLinkage["RemoverAnimation"];
    ASSERT_TRUE(remover.sequence("hit"));
    ASSERT_TRUE(remover.sequence("finish"));
    // The order of the two labels matters as well as their presence: a playhead moving forward
    // must come to "hit" before "finish". Equal start frames fail too.
    EXPECT_LT(remover.sequence("hit")->startFrame, remover.sequence("finish")->startFrame);
}

TEST(GeneratedArchives, AtlasRegionsLieInsideTheirImage) {
    for (const fs::path& file : archives()) {
        Converted c = convert(file);
        ASSERT_TRUE(c.ok) << c.error;
        for (const anim::Asset& asset : c.bundle.assets) {
            // Atlases belong to the asset's data, which is reached through a timeline, so the
            // first timeline is used to get at it.
            const anim::AssetData& data = asset.timelines.front()->asset();
            for (const anim::AtlasSource& atlas : data.atlases) {
                // Sources marked as having no atlas are passed over, so the requirement of at
                // least one region applies only to real atlas pages.
                if (atlas.isNoAtlas()) continue;
                auto image = decodePng(atlas.image);
                ASSERT_TRUE(image) << file;
                EXPECT_FALSE(atlas.regions.empty()) << file;
                for (const auto& [name, region] : atlas.regions) {
                    // Edges are exclusive, so a region may end exactly at the border: x 100 with
                    // width 28 fits an image 128 wide, while x 101 does not.
                    EXPECT_LE(region.region.x + region.region.width, image->width) << file << " " << name;
                    EXPECT_LE(region.region.y + region.region.height, image->height) << file << " " << name;
                    ASSERT_TRUE(region.frame) << name;
                    // The frame records the picture's size before trimming, with the cut-off left
                    // border as a negative x. A region 6 wide with frame x -10 takes up 6 + 10 =
                    // 16 of its frame's width, so a frame 40 wide holds it and one 12 wide would
                    // not.
                    EXPECT_LE(region.region.width - region.frame->x, region.frame->width) << name;
                }
            }
        }
    }
}

TEST(GeneratedArchives, BootScreenClipHasThePartsTheLoadingLayerReads) {
    // The boot archive is opened by its fixed path and not looked up in resources.xml as the other
    // screens' archives are.
    Converted c = convert(fixture::builtContent() / "boot" / "LoadingLayer.zip");
    ASSERT_TRUE(c.ok) << c.error;
    ASSERT_TRUE(c.byLinkage.count("LoadingLayer"));
    const anim::TimelineConfig& layer = *c.byLinkage["LoadingLayer"];
    for (const char* name : {"background", "tf_version", "btn_help"}) EXPECT_TRUE(named(layer, name)) << name;
    const anim::TimelineConfig* content = part(c, layer, "content");
    ASSERT_TRUE(content);
    EXPECT_GT(content->frameCount, 1) << "the content plays once when loading ends";
    const anim::TimelineConfig* progress = part(c, *content, "progress");
    ASSERT_TRUE(progress);
    for (const char* name : {"mustShow_progress_bar", "loading", "progress_bar"}) EXPECT_TRUE(named(*progress, name)) << name;
    EXPECT_TRUE(part(c, *content, "login_preloader"));
    for (const char* button : {"btn_login", "btn_play_without_login", "btn_play"}) {
        // Each button is a holder clip with the actual three-frame button nested inside it as
        // "btn". Only the two play buttons are also held to a hitArea and a caption per locale;
        // btn_login is checked for its frames alone.
        const anim::TimelineConfig* holder = part(c, *content, button);
        ASSERT_TRUE(holder) << button;
        const anim::TimelineConfig* btn = part(c, *holder, "btn");
        ASSERT_TRUE(btn) << button;
        EXPECT_EQ(btn->frameCount, 3) << button << ": out, over and pressed";
        if (std::string(button) != "btn_login") {
            EXPECT_TRUE(named(*holder, "hitArea")) << button;
            // The caption shows the frame named by the locale's code.
            const anim::TimelineConfig* label = part(c, *part(c, *btn, "content"), "label");
            ASSERT_TRUE(label) << button;
            // Each code needs a label of its own. "es-mx" is looked up whole, so having "es" does
            // not satisfy it, and a new locale needs both a label in the art and an entry in this
            // list.
            for (const char* code : {"ru", "en", "it", "es", "fr", "de", "tr", "pt", "es-mx"})
                EXPECT_TRUE(label->sequence(code)) << button << " " << code;
        }
    }
}

// The boot screen's first frames decode and upload one picture: what shows
// before Play takes a tap lies in the archive's first atlas; the pointer's and
// the press's looks of the buttons and the login choice's buttons lie in a
// second one, decoded when first drawn. Both read back whole.
TEST(GeneratedArchives, BootScreenFirstFramesDrawFromTheFirstAtlasAlone) {
    Converted c = convert(fixture::builtContent() / "boot" / "LoadingLayer.zip");
    ASSERT_TRUE(c.ok) << c.error;
    const anim::AssetData& art = c.bundle.assets.front().timelines.front()->asset();
    // The split into exactly two pages is part of what is tested, and so is their order: index 0
    // must be the page that the first frames draw from.
    ASSERT_EQ(art.atlases.size(), 2u);
    const anim::AtlasSource& first = art.atlases[0];
    const anim::AtlasSource& later = art.atlases[1];
    const struct {
        const char* region;
        const anim::AtlasSource* atlas;
    } rows[] = {
        {"background", &first},         {"logo", &first},           {"bar_bg", &first},
        {"bar_mask", &first},           {"bar_fill_1", &first},     {"bar_fill_4", &first},
        {"spinner", &first},            {"hit_play", &first},       {"plate_play_out", &first},
        {"round_help_out", &first},     {"label_play_ru", &first},  {"label_play_en", &first},
        {"preloader_font", &first},     {"plate_play_over", &later}, {"plate_play_pressed", &later},
        {"round_help_over", &later},    {"round_help_pressed", &later}, {"plate_side_out", &later},
        {"plate_login_out", &later},    {"plate_login_pressed", &later}, {"hit_side", &later},
        {"label_side_ru", &later},      {"label_side_en", &later},
    };
    // Compares addresses, so a region has to belong to that very element of art.atlases. This
    // works because first and later are references into the vector; copies would have other
    // addresses and fail each row.
    for (const auto& row : rows) EXPECT_EQ(art.atlasOf(row.region), row.atlas) << row.region;
    for (const anim::AtlasSource* atlas : {&first, &later}) {
        auto image = decodePng(atlas->image);
        ASSERT_TRUE(image) << atlas->source;
        for (const auto& [name, region] : atlas->regions) {
            EXPECT_LE(region.region.x + region.region.width, image->width) << name;
            EXPECT_LE(region.region.y + region.region.height, image->height) << name;
        }
    }
}

TEST(GeneratedArchives, WaitingClipsAndButtonsAreExported) {
    Converted loading = convertResource("loading");
    ASSERT_TRUE(loading.ok) << loading.error;
    ASSERT_TRUE(loading.byLinkage.count("LoadingAnimation"));
    // Names are compared letter for letter, so "spiner" must keep this spelling in the art and
    // here alike.
    EXPECT_TRUE(part(loading, *loading.byLinkage["LoadingAnimation"], "spiner"));
    EXPECT_TRUE(loading.byLinkage.count("LearningArrow"));
    EXPECT_TRUE(fs::exists(fixture::builtContent() / "boot" / "compass_png.png"));

    Converted buttons = convertResource("buttons");
    ASSERT_TRUE(buttons.ok) << buttons.error;
    for (const char* linkage : {"ButtonGreen", "ButtonBlue", "ButtonSmallOrange", "ButtonClose", "ButtonHelp"}) {
        ASSERT_TRUE(buttons.byLinkage.count(linkage)) << linkage;
        EXPECT_EQ(buttons.byLinkage[linkage]->frameCount, 3) << linkage;
    }
    const anim::TimelineConfig* content = part(buttons, *buttons.byLinkage["ButtonGreen"], "content");
    ASSERT_TRUE(content);
    EXPECT_TRUE(named(*content, "label"));

    Converted dialogs = convertResource("dialogs");
    ASSERT_TRUE(dialogs.ok) << dialogs.error;
    // The dialogs share one skeleton: a "show" label, a title clip holding tf_title, and a close
    // button with three frames like those of the buttons archive. A dialog added to this list has
    // to follow it.
    for (const char* linkage : {"DialogFrame", "DialogFrameSmall", "MessageDialog", "QuestionDialog"}) {
        ASSERT_TRUE(dialogs.byLinkage.count(linkage)) << linkage;
        const anim::TimelineConfig& d = *dialogs.byLinkage[linkage];
        EXPECT_TRUE(d.sequence("show")) << linkage;
        EXPECT_TRUE(named(*part(dialogs, d, "title"), "tf_title")) << linkage;
        EXPECT_EQ(part(dialogs, d, "btn_close")->frameCount, 3) << linkage;
    }
}

TEST(GeneratedArchives, LevelHudClipHasThePartsAndLabelsTheHudViewsRead) {
    Converted c = convertResource("game_HUD");
    ASSERT_TRUE(c.ok) << c.error;
    for (const char* linkage : {"GameLayerHUD", "WildCardBlink", "WildFlyParticles", "StreakMeterExplosion"})
        ASSERT_TRUE(c.byLinkage.count(linkage)) << linkage;
    const anim::TimelineConfig& hud = *c.byLinkage["GameLayerHUD"];
    ASSERT_TRUE(hud.sequence("4_3"));
    // Follows a dotted path of nested clips; null when a step is missing.
    auto at = [&](const anim::TimelineConfig& from, const std::string& path) -> const anim::TimelineConfig* {
        const anim::TimelineConfig* t = &from;
        std::string::size_type begin = 0;
        // For "starmeter.score" the dot is at 9, so the first step is "starmeter" and begin
        // becomes 10; the second search finds no dot, takes "score" and leaves the loop. A missing
        // step sets t to null, which stops the walk before it is dereferenced again.
        while (t && begin <= path.size()) {
            const std::string::size_type dot = path.find('.', begin);
            t = part(c, *t, path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
            if (dot == std::string::npos) break;
            begin = dot + 1;
        }
        return t;
    };
    struct Labels {
        const char* path;
        std::vector<std::string> labels;
    };
    // An empty label list still requires the clip to exist. Each step is resolved with part(), so
    // only nested timelines can be listed here; parts of other kinds are checked with named()
    // further down.
    const Labels clips[] = {
        {"starmeter.score", {"idle", "blink"}},
        {"starmeter.stars.star_1", {"activate"}},
        {"starmeter.stars.star_3", {"activate"}},
        {"streakmeter.content", {"step_1", "step_2", "step_3", "step_4", "step_5", "shake_idle", "bonus", "in"}},
        {"streakmeter.content.view.content", {"shake", "shake_end", "glare", "explode", "explode_end"}},
        {"streakmeter.content.view.arrow",
         {"progress_0", "progress_1", "progress_2", "progress_3", "progress_4", "progress_5", "rotate"}},
        {"streakmeter.content.view.progress", {"progress_hidden"}},
        {"streakmeter.content.view.progress.progress",
         {"progress_0", "progress_1", "progress_2", "progress_3", "progress_4", "glow_end"}},
        {"streakmeter.content.label", {}},
        {"starmeter.progress.track", {}},
        {"starmeter.progress.track_bg", {}},
        {"btn_wild_card.content.price.content", {}},
        {"btn_wild_card.content.counter", {}},
        {"btn_wild_card.content.card_container.anim_container.thumb.animation.card_container", {}},
        {"btn_wild_card.content.title", {}},
        {"btn_wild_card.content.title_bg", {}},
        {"btn_undo.content", {}},
        {"btn_undo.undo_price", {}},
        {"help_btn.content.view", {}},
        {"sale_timer", {}},
    };
    for (const Labels& clip : clips) {
        const anim::TimelineConfig* t = at(hud, clip.path);
        ASSERT_TRUE(t) << clip.path;
        for (const std::string& label : clip.labels) EXPECT_TRUE(t->sequence(label)) << clip.path << " " << label;
    }
    // Each star fills before its activation, and the glow of a full bar ends on "glow_end".
    const anim::TimelineConfig* starClip = at(hud, "starmeter.stars.star_2");
    ASSERT_TRUE(starClip);
    EXPECT_GT(starClip->sequence("activate")->startFrame, 2);
    // These assertions make the dereferences below valid. Clips used there but not listed here are
    // covered by longer paths in the table: once "starmeter.progress.track" has resolved,
    // "starmeter.progress" must exist too.
    for (const char* text : {"starmeter.score.value", "streakmeter.content.label", "help_btn.content.view",
                             "btn_wild_card.content.price.content", "btn_wild_card.content.counter", "btn_undo.undo_price"})
        ASSERT_TRUE(at(hud, text)) << text;
    EXPECT_TRUE(named(*at(hud, "starmeter.score.value"), "tf_value"));
    EXPECT_TRUE(named(*at(hud, "starmeter.progress"), "musShow_trackMask"));
    EXPECT_TRUE(named(*at(hud, "btn_wild_card.content"), "card_dock"));
    EXPECT_TRUE(named(*at(hud, "btn_wild_card.content.card_container"), "splash"));
    EXPECT_TRUE(named(*at(hud, "btn_undo.undo_price"), "price"));
    EXPECT_TRUE(named(*at(hud, "help_btn.content.view"), "label"));
    EXPECT_TRUE(named(*at(hud, "streakmeter.content.label"), "value"));
    EXPECT_TRUE(at(c.byLinkage["WildCardBlink"] ? *c.byLinkage["WildCardBlink"] : hud, "animation.card_container.thumb"));
}

TEST(GeneratedArchives, EverySceneryOfTheTableHasItsClipWithTheStartFramesAndAnIdleLabel) {
    const Bytes text = fixture::readFile(std::string(VELKARO_SOURCE_DIR) + "/content/backgrounds/scenery.json");
    const nlohmann::json table = nlohmann::json::parse(text.begin(), text.end());
    const nlohmann::json& descriptors = table.at("descriptors");
    // The number of sceneries is pinned, so adding or removing a descriptor in scenery.json means
    // changing it here as well. It also keeps an emptied table from passing unchecked.
    ASSERT_EQ(descriptors.size(), 78u);
    for (auto it = descriptors.begin(); it != descriptors.end(); ++it) {
        // "bad" gives the resource to convert and "mc" the linkage name expected inside it. at()
        // throws on a missing key, so an incomplete descriptor fails the test.
        const std::string res = it.value().at("bad"), mc = it.value().at("mc");
        Converted c = convertResource(res);
        ASSERT_TRUE(c.ok) << res << ": " << c.error;
        ASSERT_TRUE(c.byLinkage.count(mc)) << res << " lacks " << mc;
        const anim::TimelineConfig& clip = *c.byLinkage[mc];
        // A descriptor without frames_count counts as 0, which still demands one frame and an
        // "idle" that starts at 1 or later. With 30, the clip needs at least 31 frames and "idle"
        // must start after frame 30.
        const int framesCount = it.value().value("frames_count", 0);
        // The start plays to frame frames_count + 1, and the scene then rests on "idle".
        EXPECT_GE(clip.frameCount, framesCount + 1) << res;
        ASSERT_TRUE(clip.sequence("idle")) << res;
        EXPECT_GT(clip.sequence("idle")->startFrame, framesCount) << res;
    }
}

TEST(GeneratedArchives, NoTwoArchivesNameTheSameClip) {
    // The game finds clips by name across every loaded archive, the one loaded
    // last winning, and releasing an archive forgets its names: a name two
    // archives define shows one archive's picture where the other's belongs.
    std::map<std::string, std::string> owner;
    for (const fs::path& file : archives()) {
        Converted c = convert(file);
        // A failed conversion is not reported again here, since
        // EveryArchiveConvertsAndIsNamedAfterItsAsset already does so.
        if (!c.ok) continue;
        for (const auto& [linkage, config] : c.byLinkage) {
            // emplace leaves an existing entry alone, so on a clash the iterator points at the
            // archive that claimed the name first in sorted order, and the message can name both.
            // A name repeated within one archive is already merged in byLinkage and does not show
            // up here.
            auto [it, fresh] = owner.emplace(linkage, file.filename().string());
            EXPECT_TRUE(fresh) << "\"" << linkage << "\" is named by " << it->second << " and " << file.filename();
        }
    }
}
