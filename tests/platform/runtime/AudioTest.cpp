#include <gtest/gtest.h>

#include "support/SilentWav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "runtime/Audio.h"
#include "runtime/Diagnostics.h"
#include "runtime/FrameLoop.h"
#include "runtime/MixLimiter.h"

using namespace runtime;

namespace {
// A mono 16-bit WAV header announcing `ms` milliseconds at 8000 Hz.
Bytes wavOf(int ms) { return testsupport::silentWav(ms, 8000); }
}  // namespace

TEST(Audio, TheSilentOutputKeepsPositionsAndCompletionsByTheClock) {
    ManualClock clock;
    auto out = AudioOutput::silent(clock);
    EXPECT_TRUE(out->isSilent());
    auto sound = out->createSound("click", wavOf(1000));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->lengthMs(), 1000);

    int onceDone = 0, loopedDone = 0;
    auto once = sound->play(50, 0, 0.6);
    once->setOnComplete([&] { ++onceDone; });
    auto looped = sound->play(200, 1);  // plays 200..1000 twice
    looped->setOnComplete([&] { ++loopedDone; });
    auto forever = sound->play(0, Sound::LOOP_FOREVER);
    EXPECT_DOUBLE_EQ(once->volume(), 0.6);

    clock.advance(400);
    out->update();
    EXPECT_EQ(once->positionMs(), 450);
    EXPECT_EQ(looped->positionMs(), 600);

    clock.advance(600);  // t = 1000
    out->update();
    EXPECT_EQ(onceDone, 1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(looped->positionMs(), 200 + 1000 % 800);
    EXPECT_EQ(loopedDone, 0);

    clock.advance(600);  // t = 1600: both passes of 800 ms are over
    out->update();
    out->update();
    EXPECT_EQ(loopedDone, 1);
    EXPECT_EQ(onceDone, 1);
    EXPECT_TRUE(forever->isPlaying());
    EXPECT_EQ(forever->positionMs(), 600);

    forever->stop();
    clock.advance(100);
    EXPECT_EQ(forever->positionMs(), 600);  // a stopped channel stays where it stopped
    out->update();
    EXPECT_EQ(out->playingCount(), 0u);
}

TEST(Audio, ChannelsRunOutAndSoundsThatAreNoWavStillPlay) {
    ManualClock clock;
    auto out = AudioOutput::silent(clock);
    auto sound = out->createSound("odd", toBytes("OggS...not really"));
    ASSERT_TRUE(sound);
    EXPECT_GT(sound->lengthMs(), 0);
    std::vector<std::shared_ptr<SoundChannel>> held;
    for (int i = 0; i < AudioOutput::CHANNELS; ++i) held.push_back(sound->play(0, Sound::LOOP_FOREVER));
    EXPECT_EQ(sound->play(), nullptr);
    held[0]->stop();
    out->update();
    EXPECT_NE(sound->play(), nullptr);
}

TEST(Audio, WavLengthReadsTheHeader) {
    EXPECT_EQ(wavLengthMs(wavOf(250)), 250);
    EXPECT_EQ(wavLengthMs(toBytes("RIFF")), -1);
    Bytes truncated = wavOf(250);
    truncated.resize(44 + 800);  // a cut file plays what it holds
    EXPECT_EQ(wavLengthMs(truncated), 50);
}

TEST(Audio, OpeningNeverFailsAndAMixerPlaysADecodedSound) {
    ManualClock clock;
    auto out = AudioOutput::open(clock);  // the dummy driver under ctest, silence elsewhere
    ASSERT_TRUE(out);
    auto sound = out->createSound("tone", wavOf(300));
    ASSERT_TRUE(sound);
    EXPECT_NEAR(static_cast<double>(sound->lengthMs()), 300, 2);
    auto ch = sound->play(100);
    ASSERT_TRUE(ch);
    ch->setVolume(2);
    EXPECT_DOUBLE_EQ(ch->volume(), 1);
    ch->stop();
    EXPECT_FALSE(ch->isPlaying());
}

TEST(Audio, AMixerDecodesAWavOnItsFirstPlayAndRefusesOneThatDoesNotDecodeThen) {
    ManualClock clock;
    auto out = AudioOutput::open(clock);
    ASSERT_TRUE(out);
    if (out->isSilent()) GTEST_SKIP() << "no mixer here: the silent output decodes nothing";
    // A WAV whose header is whole but whose sample format the mixer cannot read
    // (format code 0x55): creating it reads only the header, so start-up pays no
    // decoding; the refusal comes with the first play, which then plays nothing.
    Bytes odd = wavOf(200);
    odd[20] = 0x55;
    auto sound = out->createSound("odd", odd);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->lengthMs(), 200);
    EXPECT_FALSE(sound->play());
    EXPECT_FALSE(sound->play()) << "a sound that did not decode stays refused";
    EXPECT_EQ(out->playingCount(), 0u);
    // Something that is not a WAV at all is still refused at once.
    EXPECT_FALSE(out->createSound("noise", toBytes("not a sound file at all")));
}

namespace {
// Runs the output until `done` holds: the silent one by its clock, a mixer in
// real time (the dummy driver mixes as fast as a sound card would play).
template <typename Done>
bool runUntil(AudioOutput& out, ManualClock& clock, Done done, int64_t limitMs = 3000) {
    for (int64_t t = 0; t <= limitMs; t += 10) {
        out.update();
        if (done()) return true;
        clock.advance(10);
        if (!out.isSilent()) SDL_Delay(10);
    }
    return false;
}

// What the mixer's music stream is doing; a silent output has none.
int streamVolume() { return Mix_VolumeMusic(-1); }
// The mixer's volume for a channel's `volume`: every channel goes into the
// mixer's sum with the limiter's headroom.
int mixed(double volume) { return static_cast<int>(volume * MixLimiter::HEADROOM * MIX_MAX_VOLUME + 0.5); }
bool streamPlaying() { return Mix_PlayingMusic() != 0; }
}  // namespace

TEST(Audio, MusicStreamsOneAtATimeLoopingWithItsVolumeBesideTheEffects) {
    for (bool mixer : {false, true}) {
        SCOPED_TRACE(mixer ? "mixer" : "silent");
        ManualClock clock;
        auto out = mixer ? AudioOutput::open(clock) : AudioOutput::silent(clock);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->isSilent(), !mixer) << "the dummy driver lets the mixer open";
        auto themeA = out->createMusic("theme_a", wavOf(40));
        auto themeB = out->createMusic("theme_b", wavOf(200));
        auto click = out->createSound("click", wavOf(30));
        ASSERT_TRUE(themeA && themeB && click);
        EXPECT_EQ(themeA->lengthMs(), 40);

        int aDone = 0, bDone = 0;
        auto a = themeA->play(0, Sound::LOOP_FOREVER, 0.25);
        ASSERT_TRUE(a);
        a->setOnComplete([&] { ++aDone; });
        if (mixer) {
            EXPECT_TRUE(streamPlaying());
            EXPECT_EQ(streamVolume(), mixed(0.25));
        }
        a->setVolume(0.5);  // as a fade does, frame by frame
        if (mixer) {
            EXPECT_EQ(streamVolume(), mixed(0.5));
        }
        auto effect = click->play();
        ASSERT_TRUE(effect) << "effects play on their own channels beside the music";

        // Many times its length later the looping theme still plays.
        runUntil(*out, clock, [] { return false; }, 300);
        EXPECT_TRUE(a->isPlaying());
        EXPECT_EQ(aDone, 0);
        EXPECT_FALSE(effect->isPlaying()) << "the effect beside it has ended";
        if (mixer) {
            EXPECT_TRUE(streamPlaying());
        }

        // A second theme replaces the first, whose completion never comes.
        const uint64_t startedAt = SDL_GetTicks64();
        const int64_t clockAt = clock.monotonicMs();
        auto b = themeB->play(0, 1, 1);  // twice through, then done
        ASSERT_TRUE(b);
        b->setOnComplete([&] { ++bDone; });
        EXPECT_FALSE(a->isPlaying());
        a->setVolume(0.1);  // the replaced one no longer reaches the stream,
        a->stop();          // and neither stopping nor dropping it halts the new one
        a.reset();
        out->update();
        EXPECT_TRUE(b->isPlaying());
        if (mixer) {
            EXPECT_TRUE(streamPlaying());
            EXPECT_EQ(streamVolume(), mixed(1));
        }
        ASSERT_TRUE(runUntil(*out, clock, [&] { return bDone > 0; }));
        const auto twice = mixer ? static_cast<int64_t>(SDL_GetTicks64() - startedAt) : clock.monotonicMs() - clockAt;
        EXPECT_EQ(bDone, 1);
        EXPECT_EQ(aDone, 0);
        EXPECT_FALSE(b->isPlaying());
        EXPECT_EQ(b->positionMs(), 200);
        if (mixer) {
            EXPECT_FALSE(streamPlaying());
        }
        EXPECT_EQ(out->playingCount(), 0u);

        // Played once, the same theme ends in about half the time.
        int onceDone = 0;
        const uint64_t onceAt = SDL_GetTicks64();
        const int64_t onceClockAt = clock.monotonicMs();
        auto once = themeB->play(0, 0, 1);
        ASSERT_TRUE(once);
        once->setOnComplete([&] { ++onceDone; });
        ASSERT_TRUE(runUntil(*out, clock, [&] { return onceDone > 0; }));
        const auto single = mixer ? static_cast<int64_t>(SDL_GetTicks64() - onceAt) : clock.monotonicMs() - onceClockAt;
        EXPECT_GT(twice, single * 3 / 2) << "twice " << twice << " ms, once " << single << " ms";
    }
}

TEST(Audio, AMixerRefusesMusicThatDoesNotDecodeWithAWarning) {
    ManualClock clock;
    auto out = AudioOutput::open(clock);
    ASSERT_FALSE(out->isSilent()) << "the dummy driver lets the mixer open";
    std::vector<std::string> warnings;
    setDiagnosticSink([&](DiagnosticLevel level, const std::string&, const std::string& message) {
        if (level == DiagnosticLevel::Warning) warnings.push_back(message);
    });
    Bytes unreadable = wavOf(200);
    unreadable[20] = 0x55;  // a sample format the mixer's WAV reader lacks
    Bytes cut = wavOf(200);
    cut.resize(20);  // the header ends inside its format chunk
    const std::pair<const char*, Bytes> cases[] = {
        {"noise", toBytes("not a sound file at all")}, {"unreadable", unreadable}, {"cut", cut}, {"empty", {}}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        warnings.clear();
        EXPECT_FALSE(out->createMusic(name, bytes));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("music ") + name + " does not decode"), std::string::npos) << warnings[0];
    }
    setDiagnosticSink({});
    // The output goes on playing music that does decode.
    auto good = out->createMusic("good", wavOf(100));
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->play(0, Sound::LOOP_FOREVER));
    EXPECT_TRUE(streamPlaying());
}

// The mixer's sum after the limiter: a quiet sum comes out exactly at its
// level, a sum of loud sounds that saturates the mixer never reaches full
// scale, and after the loud part the gain comes back, so the quiet sound that
// follows is heard at its level again.
TEST(Audio, TheMixLimiterKeepsEverySumBelowFullScaleAndLetsAQuietOnePass) {
    constexpr int RATE = 22050;
    const double full = 32767 * MixLimiter::HEADROOM;  // a full-volume sound in the mixer's sum
    auto tone = [&](double level, int count) {
        std::vector<int16_t> samples(count);
        for (int i = 0; i < count; ++i)
            samples[i] = static_cast<int16_t>(std::lround(std::clamp(level * std::sin(i * 0.07), -1.0, 1.0) * full));
        return samples;
    };
    MixLimiter limiter(RATE);
    std::vector<int16_t> quiet = tone(0.6, RATE / 2);
    const std::vector<int16_t> quietIn = quiet;
    limiter.process(quiet.data(), quiet.size());
    for (std::size_t i = 0; i < quiet.size(); ++i) ASSERT_NEAR(quiet[i], quietIn[i] / MixLimiter::HEADROOM, 1) << i;

    // Music and three effects at once: the mixer's own sum saturates.
    std::vector<int16_t> loud = tone(3.0, RATE / 2);
    for (int16_t& s : loud) s = static_cast<int16_t>(std::clamp(s * 2, -32768, 32767));
    limiter.process(loud.data(), loud.size());
    int peak = 0;
    for (int16_t s : loud) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LE(peak, std::lround(MixLimiter::CEILING * 32767));
    EXPECT_GT(peak, std::lround(0.8 * 32767)) << "the loud part is still loud";

    std::vector<int16_t> after = tone(0.6, RATE * 3 / 2);
    const std::vector<int16_t> afterIn = after;
    limiter.process(after.data(), after.size());
    for (std::size_t i = RATE; i < after.size(); ++i)
        ASSERT_NEAR(after[i], afterIn[i] / MixLimiter::HEADROOM, 1) << "a second after the loud part, " << i;
}
