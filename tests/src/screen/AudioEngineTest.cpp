#include <gtest/gtest.h>

#include "support/SilentWav.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screen/audio/AudioEngine.h"
#include "core/logger/Logger.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "runtime/Clock.h"
#include "runtime/MixLimiter.h"

#include <SDL_mixer.h>

using namespace game;
using runtime::Json;

namespace {
// Sound files of a given length: only the header matters to the silent output.
runtime::Bytes wavOf(int ms) { return testsupport::silentWav(ms); }

struct Fabric : ISoundFabric {
    runtime::AudioOutput& out;
    std::map<std::string, int> lengths;
    int created = 0;
    Fabric(runtime::AudioOutput& out, std::map<std::string, int> lengths) : out(out), lengths(std::move(lengths)) {}
    std::shared_ptr<runtime::Sound> createSound(const std::string& name) override {
        ++created;
        auto it = lengths.find(name);
        return it == lengths.end() ? nullptr : out.createSound(name, wavOf(it->second));
    }
};

struct Proxy : IClientValuesProxy {
    std::vector<ClientValue> sent;
    void valueUpdated(const std::vector<ClientValue>& v, const std::vector<std::string>&) override {
        sent.insert(sent.end(), v.begin(), v.end());
    }
    // What the server holds now, in the login answer's list form.
    Json serverState() const {
        std::map<std::string, Json> last;
        for (const auto& v : sent) last[v.key] = v.toJson();
        Json list = Json::array();
        for (auto& [k, v] : last) list.push_back(v);
        return list;
    }
};

struct Listener : NotificationObserver {
    std::vector<std::string> heard;
    void onBg(const bool& on) { heard.push_back(std::string("bg:") + (on ? "on" : "off")); }
    void onSfx(const bool& on) { heard.push_back(std::string("sfx:") + (on ? "on" : "off")); }
    NotificationHandler notificationHandler(std::string_view m) override {
        static const NotificationHandlers<Listener> h{{"onBg", AudioNotifications::BG_STATE_UPDATE, &Listener::onBg},
                                                      {"onSfx", AudioNotifications::SFX_STATE_UPDATE, &Listener::onSfx}};
        return h.bind(*this, m);
    }
};

class AudioEngineTest : public ::testing::Test {
protected:
    runtime::ManualClock clock;
    runtime::ScopedClock scoped{clock};
    std::unique_ptr<runtime::AudioOutput> out = runtime::AudioOutput::silent(clock);
    tween::TweenManager tweens;
    std::shared_ptr<Proxy> proxy = std::make_shared<Proxy>();
    Fabric fabric{*out, {{"music", 10'000}, {"click", 300}, {"tick", 1'000}}};
    Listener listener;
    std::unique_ptr<AudioEngine> engine;

    void SetUp() override {
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), proxy);
        NotificationCenter::addObserver(AudioNotifications::BG_STATE_UPDATE, listener, "onBg");
        NotificationCenter::addObserver(AudioNotifications::SFX_STATE_UPDATE, listener, "onSfx");
        engine = makeEngine();
    }
    void TearDown() override {
        engine.reset();
        NotificationCenter::removeObserverForAllNotifications(&listener);
        ClientValuesStorage::reset();
    }
    std::unique_ptr<AudioEngine> makeEngine() {
        auto e = std::make_unique<AudioEngine>(tweens);
        e->loadSounds({"music", "click", "tick", "missing"}, fabric);
        return e;
    }
    // Moves time and the tweens on together, as frames do.
    void frames(int count, int ms = 50) {
        for (int i = 0; i < count; ++i) {
            clock.advance(ms);
            tweens.advanceTime(ms / 1000.0);
            out->update();
        }
    }
    static std::string lastLog() { return Logger::instance().lastLogs(1).at(0); }
};
}  // namespace

TEST_F(AudioEngineTest, SavedStatesAreReadWrittenOnceAndSurviveARestart) {
    EXPECT_FALSE(engine->isBGEnabled());  // silent until the saved states are applied
    EXPECT_FALSE(engine->isSFXEnabled());
    engine->setSavedStates();  // nothing saved: both on, and written as 2
    EXPECT_TRUE(engine->isBGEnabled() && engine->isSFXEnabled());
    EXPECT_EQ(proxy->serverState(), Json::parse(R"([{"key":"bgState","value":2},{"key":"sfxState","value":2}])"));
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"sfx:on", "bg:on"}));

    const auto sentBefore = proxy->sent.size();
    engine->setSFXEnabled(true);  // unchanged: nothing goes to the server
    EXPECT_EQ(proxy->sent.size(), sentBefore);
    engine->setBGEnabled(false);
    EXPECT_EQ(proxy->sent.back().value, Json(1));

    // A new run: the login brings back what the server holds.
    engine.reset();
    const Json server = proxy->serverState();
    ClientValuesStorage::reset();
    ClientValuesStorage::init(server, proxy);
    engine = makeEngine();
    engine->setSavedStates();
    EXPECT_FALSE(engine->isBGEnabled());
    EXPECT_TRUE(engine->isSFXEnabled());

    ClientValuesStorage::init(Json::parse(R"([{"key":"sfxState","value":1}])"), proxy);
    engine->setSavedStates();
    EXPECT_FALSE(engine->isSFXEnabled());
    EXPECT_TRUE(engine->isBGEnabled());
    const int created = fabric.created;
    engine->loadSounds({"music", "click"}, fabric);  // pooled: not made again
    EXPECT_EQ(fabric.created, created);
}

TEST_F(AudioEngineTest, MusicFadesFollowTheirCurvesOnTheClock) {
    engine->setSavedStates();
    engine->playBGFromPool("music", true);
    auto ch = engine->musicChannel();
    ASSERT_TRUE(ch);
    EXPECT_DOUBLE_EQ(ch->volume(), 0);
    frames(7);  // 0.35 s of 0.7
    EXPECT_NEAR(ch->volume(), 0.5 * 0.0625, 1e-3);  // 0.5 t^4
    frames(7);
    EXPECT_NEAR(ch->volume(), 0.5, 1e-9);

    bool stopped = false;
    engine->stopBG(true, [&] { stopped = true; });
    frames(7);
    EXPECT_NEAR(ch->volume(), 0.5 * 0.0625, 1e-3);  // 0.5 (1 - t)^4
    EXPECT_FALSE(stopped);
    frames(7);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_EQ(engine->musicChannel(), nullptr);
    EXPECT_EQ(engine->currentMusic(), engine->getSound("music"));

    // A fade-out of a silent channel stops at once.
    engine->playBGFromPool("music", true);
    auto silentStart = engine->musicChannel();
    bool now = false;
    engine->stopBG(true, [&] { now = true; });
    EXPECT_TRUE(now);
    EXPECT_FALSE(silentStart->isPlaying());

    // A later start cancels a fade-out and drops its continuation.
    engine->playBGFromPool("music");
    auto first = engine->musicChannel();
    bool dropped = false;
    engine->stopBG(true, [&] { dropped = true; });
    frames(2);
    engine->playBGFromPool("music");
    frames(20);
    EXPECT_FALSE(dropped);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_DOUBLE_EQ(engine->musicChannel()->volume(), 0.5);

    engine->playBGFromPool("nope");
    EXPECT_NE(lastLog().find("no such soundnope"), std::string::npos) << lastLog();
    EXPECT_TRUE(engine->musicChannel()->isPlaying());
}

TEST_F(AudioEngineTest, SwitchingMusicKeepsTheChosenTrack) {
    engine->setSavedStates();
    engine->setBGEnabled(false);
    engine->playBGFromPool("music");  // chosen while off: nothing plays
    EXPECT_EQ(engine->musicChannel(), nullptr);
    engine->setBGEnabled(true);  // plays it, from the start, with a fade-in
    ASSERT_TRUE(engine->musicChannel());
    EXPECT_EQ(engine->musicChannel()->positionMs(), 0);
    frames(14);
    EXPECT_NEAR(engine->musicChannel()->volume(), 0.5, 1e-9);

    // Effects off: the win sound is skipped and the music comes back at once, faded in.
    engine->setSFXEnabled(false);
    auto before = engine->musicChannel();
    engine->pauseBgForSfx("click");
    frames(14);
    ASSERT_TRUE(engine->musicChannel());
    EXPECT_NE(engine->musicChannel(), before);
    EXPECT_LT(engine->musicChannel()->positionMs(), 1'000);
}

TEST_F(AudioEngineTest, SoundsNotLoadedAtStartAreFetchedOnTheirFirstPlay) {
    engine->setSavedStates();
    std::map<std::string, AudioEngine::SoundReady> asked;
    int requests = 0;
    engine->setSoundFetcher([&](const std::string& name, AudioEngine::SoundReady ready) {
        ++requests;
        asked[name] = std::move(ready);
    });
    engine->playBGFromPool("theme_a");
    engine->playBGFromPool("theme_a");  // asked again while it comes: one fetch
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(engine->musicChannel(), nullptr);
    asked.at("theme_a")(out->createSound("theme_a", wavOf(10'000)));
    ASSERT_TRUE(engine->musicChannel());
    EXPECT_EQ(engine->currentMusic(), engine->getSound("theme_a"));

    // Another track chosen while the next one is still on its way: that one does not start.
    engine->playBGFromPool("theme_b");
    engine->playBGFromPool("music");
    const auto chosen = engine->currentMusic();
    asked.at("theme_b")(out->createSound("theme_b", wavOf(10'000)));
    EXPECT_EQ(engine->currentMusic(), chosen);
    EXPECT_EQ(chosen, engine->getSound("music"));
    // A fetch that fails leaves the track silent and lets a later request try again.
    engine->playBGFromPool("theme_c");
    asked.at("theme_c")(nullptr);
    EXPECT_EQ(engine->getSound("theme_c"), nullptr);
    engine->playBGFromPool("theme_c");
    EXPECT_EQ(requests, 4);

    // An effect the pool lacks is fetched on its first play, once, and sounds from the next play on.
    bool told = false;
    EXPECT_EQ(engine->playSFXFromPool("chime", [&] { told = true; }), nullptr);
    EXPECT_TRUE(told);
    engine->playSFXFromPool("chime");
    EXPECT_EQ(requests, 5);
    asked.at("chime")(out->createSound("chime", wavOf(300)));
    EXPECT_NE(engine->playSFXFromPool("chime"), nullptr);
    EXPECT_EQ(engine->effectCount(), 1u);
}

TEST_F(AudioEngineTest, EffectsCallBackOnCompletionUnlessStopped) {
    engine->setSavedStates();
    int done = 0;
    auto ch = engine->playSFXFromPool("click", [&] { ++done; });
    ASSERT_TRUE(ch);
    EXPECT_EQ(ch->positionMs(), 50);  // effects start 50 ms in
    frames(5);  // 250 ms: the 250 ms left of the sound have played
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine->effectCount(), 0u);

    int stopped = 0;
    engine->playSFXFromPool("click", [&] { ++stopped; });
    engine->playSFXFromPool("click", [&] { ++stopped; }, true);  // stops the other first
    EXPECT_EQ(engine->effectCount(), 1u);
    engine->stopSFX();
    frames(10);
    EXPECT_EQ(stopped, 0);

    int missing = 0;
    EXPECT_EQ(engine->playSFXFromPool("missing", [&] { ++missing; }), nullptr);
    EXPECT_NE(lastLog().find("no such sfx missing"), std::string::npos);
    engine->setSFXEnabled(false);
    EXPECT_EQ(engine->playSFXFromPool("click", [&] { ++missing; }), nullptr);
    EXPECT_EQ(missing, 2);
}

// The watcher hears each sound the game starts, by name, with the effects
// switched off too; a sound the pool does not hold is none.
TEST_F(AudioEngineTest, APlayWatcherHearsEverySoundTheGameStarts) {
    engine->setSavedStates();
    std::vector<std::string> heard;
    engine->setPlayWatcher([&](const std::string& name) { heard.push_back(name); });
    engine->playSFXFromPool("click");
    engine->startPausableChannel("tick");
    engine->playBGFromPool("music");
    engine->playSFXFromPool("missing");
    engine->setSFXEnabled(false);
    engine->playSFXFromPool("click");
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "tick", "music", "click"}));
    engine->setPlayWatcher(nullptr);
    engine->playSFXFromPool("click");
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(AudioEngineTest, PausableChannelsPauseResumeAndStopByTheirHandle) {
    engine->setSavedStates();
    auto handle = engine->startPausableChannel("tick", 0.6, true);
    ASSERT_TRUE(handle);
    EXPECT_DOUBLE_EQ(handle->volume(), 0.6);
    frames(4);  // 250 ms in

    engine->pausePausableChannels();
    engine->pausePausableChannels();  // twice: still one pause
    EXPECT_FALSE(handle->isPlaying());
    frames(10);
    engine->resumePausableChannels();
    engine->resumePausableChannels();  // one resume per pause
    EXPECT_EQ(engine->pausableCount(), 1u);
    EXPECT_EQ(out->playingCount(), 1u);
    EXPECT_EQ(engine->pausableChannelPosition(handle), 300u);  // paused at 250, back 50 ms on

    // A resumed channel plays at full volume; so after effects go off and on.
    engine->setSFXEnabled(false);
    engine->setSFXEnabled(true);
    frames(2);
    EXPECT_EQ(engine->pausableChannelPosition(handle), 400u);
    engine->stopPausableChannel(handle);  // the first handle still names it
    EXPECT_EQ(engine->pausableCount(), 0u);
    EXPECT_EQ(out->playingCount(), 0u);
    EXPECT_EQ(engine->pausableChannelPosition(handle), 0u);
}

TEST_F(AudioEngineTest, PausableVolumesFollowTheEffectsSwitch) {
    engine->setSavedStates();
    auto ch = engine->startPausableChannel("tick", 0.6);
    engine->setSFXEnabled(false);
    EXPECT_DOUBLE_EQ(ch->volume(), 0);
    engine->setSFXEnabled(true);
    EXPECT_DOUBLE_EQ(ch->volume(), 1);
    engine->setSFXEnabled(false);
    auto quiet = engine->startPausableChannel("tick");  // plays on silently while effects are off
    ASSERT_TRUE(quiet);
    EXPECT_DOUBLE_EQ(quiet->volume(), 0);
    EXPECT_EQ(engine->startPausableChannel("missing"), nullptr);

    frames(20);  // both ran through their 950 ms: gone, positions 0
    EXPECT_EQ(engine->pausableCount(), 0u);
    EXPECT_EQ(engine->pausableChannelPosition(ch), 0u);
}

TEST_F(AudioEngineTest, AFadingStopRunsOnceAndAPlainStopCutsIt) {
    engine->setSavedStates();
    auto a = engine->startPausableChannel("tick", 0, true);
    auto b = engine->startPausableChannel("tick", 0, true);
    engine->stopPausableChannel(a, true);
    frames(8);  // 0.4 s of 0.8
    engine->stopPausableChannel(a, true);  // already fading: ignored
    EXPECT_NEAR(a->volume(), 0.25, 1e-6);  // (1 - t)^2
    frames(8);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(engine->pausableCount(), 1u);

    engine->stopPausableChannel(b, true);
    frames(4);
    engine->stopPausableChannel(b);
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(engine->pausableCount(), 0u);
    frames(20);  // the dropped fade touches nothing
}

namespace {
// The mixer's volume for a channel's `volume`, with the limiter's headroom.
int mixed(double volume) {
    return static_cast<int>(volume * runtime::MixLimiter::HEADROOM * MIX_MAX_VOLUME + 0.5);
}
}  // namespace

TEST_F(AudioEngineTest, ThemesStreamOnTheMixerAndTheirFadesReachTheStream) {
    auto mixer = runtime::AudioOutput::open(clock);
    ASSERT_FALSE(mixer->isSilent()) << "the dummy driver lets the mixer open";
    struct Themes : ISoundFabric {
        runtime::AudioOutput& out;
        explicit Themes(runtime::AudioOutput& out) : out(out) {}
        std::shared_ptr<runtime::Sound> createSound(const std::string& name) override {
            return name == "click" ? out.createSound(name, wavOf(300)) : out.createMusic(name, wavOf(2'000));
        }
    } themes(*mixer);
    AudioEngine audio(tweens);
    audio.loadSounds({"map_theme", "game_theme", "click"}, themes);
    audio.setSavedStates();
    auto step = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(50);
            tweens.advanceTime(0.05);
            mixer->update();
        }
    };

    audio.playBGFromPool("map_theme", true);
    auto mapChannel = audio.musicChannel();
    ASSERT_TRUE(mapChannel);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "a fade-in starts silent";
    step(7);
    const int halfway = Mix_VolumeMusic(-1);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, mixed(AudioEngine::BG_VOL));
    step(7);
    EXPECT_EQ(Mix_VolumeMusic(-1), mixed(AudioEngine::BG_VOL));
    EXPECT_TRUE(Mix_PlayingMusic());
    ASSERT_TRUE(audio.playSFXFromPool("click")) << "effects play beside the streamed music";

    // The map theme fades out before the game theme starts, faded in.
    audio.playBGFromPool("game_theme", true);
    step(7);
    EXPECT_LT(Mix_VolumeMusic(-1), halfway + 1);
    EXPECT_TRUE(mapChannel->isPlaying()) << "still fading out";
    step(8);
    EXPECT_FALSE(mapChannel->isPlaying());
    ASSERT_TRUE(audio.musicChannel());
    EXPECT_NE(audio.musicChannel(), mapChannel);
    EXPECT_EQ(audio.currentMusic()->name(), "game_theme");
    EXPECT_TRUE(Mix_PlayingMusic());
    step(14);
    EXPECT_EQ(Mix_VolumeMusic(-1), mixed(AudioEngine::BG_VOL));

    // Music off: it fades out and the stream stops.
    audio.setBGEnabled(false);
    step(15);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(audio.musicChannel(), nullptr);
}
