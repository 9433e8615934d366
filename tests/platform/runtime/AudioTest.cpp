#include <gtest/gtest.h>

#include "support/SilentWav.h"

#include <cstring>

#include "runtime/Audio.h"
#include "runtime/FrameLoop.h"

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
