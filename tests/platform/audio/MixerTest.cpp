/*
 * Plays clips of known level through an AudioMixer and checks the samples that a SilentAudioSink
 * pulls from it. Tests set up a source, pull a stretch of output and then compare frame counts,
 * peaks or single samples with values worked out by hand. Mixing advances only when something
 * pulls, so the fixture tests are free of real time. The later tests cover the sink's window of
 * kept frames and how AudioSystem picks and switches outputs, including a dummy SDL device that
 * mixes on its own thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioSink.h"
#include "platform/audio/Vibration.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

using namespace platform;

namespace {

constexpr int OutRate = 44100;

// A mono clip holding one level for its whole length, at half the output rate.
std::shared_ptr<AudioClip> LevelClip(float level, float seconds, int rate = 22050) {
    // Rounds, because a float product just under a whole number would lose a frame if truncated.
    int frames = static_cast<int>(std::lround(seconds * rate));
    return AudioClip::Create("level", 1, rate, std::vector<float>(static_cast<size_t>(frames), level));
}

// The sink and the source are made from the mixer, so it must stay declared first.
struct Mixing : ::testing::Test {
    AudioMixer mixer{OutRate, 2};
    // The longest case measures 2 s of output.
    SilentAudioSink sink{mixer, 3 * OutRate};
    std::shared_ptr<AudioSourceState> source = mixer.CreateSource();

    // Pulls exactly the given seconds of output, in engine frames of 441 frames (1/100 s).
    void Run(double seconds) {
        // Rounding absorbs the error of float arguments: 0.1f is slightly over 0.1 yet gives 4410
        // frames, ten pulls of 441.
        for (long n = std::lround(seconds * OutRate); n > 0; n -= 441) sink.Pull(static_cast<int>(std::min(n, 441L)));
    }
};

}  // namespace

TEST_F(Mixing, AClipPlayedOnceMixesForItsLengthAtItsVolume) {
    source->SetClip(LevelClip(0.5f, 0.2f));  // 4410 frames at 22050 Hz
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
    Run(0.4f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // The clip runs at half the output rate, so its 4410 frames become 8820.
    EXPECT_EQ(sink.NonSilentFrames(), 8820);  // 0.2 s at 44100 Hz
    EXPECT_NEAR(sink.NonSilentSeconds(), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(sink.Peak(), 0.25f);
    // 0.5 s were pulled and 0.3 s of that is silence, yet the result equals the level, so silent
    // frames do not count towards the Rms.
    EXPECT_FLOAT_EQ(sink.Rms(), 0.25f);  // both channels carry the mono clip
    // Samples are interleaved, so index 1 is the second channel of the first frame.
    EXPECT_EQ(sink.samples()[1], 0.25f);
}

TEST_F(Mixing, PitchScalesTheLength) {
    struct Case {
        float pitch;
        // The unscaled 8820 frames divided by the pitch in effect: 8820 / 0.5 = 17640, and 8820 /
        // 3 = 2940 for the clamped case.
        int64_t frames;
    } cases[] = {{2.0f, 4410}, {0.5f, 17640}, {1.0f, 8820}, {7.0f, 2940} /* clamped to 3 */};
    for (auto& c : cases) {
        sink.Clear();
        source->SetClip(LevelClip(0.5f, 0.2f));
        source->SetPitch(c.pitch);
        source->Play();
        Run(1.0f);
        EXPECT_EQ(sink.NonSilentFrames(), c.frames) << c.pitch;
        EXPECT_FALSE(source->isPlaying()) << c.pitch;
    }
}

TEST_F(Mixing, AMutedSourcePlaysOnSilently) {
    source->SetClip(LevelClip(0.8f, 0.2f));
    source->SetMute(true);
    source->Play();
    source->PlayOneShot(LevelClip(0.8f, 0.1f));
    Run(0.1f);
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);  // heard from where it has got to
    Run(0.5f);
    EXPECT_FALSE(source->isPlaying());
    // The clip moved on for 0.1 s while muted, which leaves 0.1 s, or 4410 frames, to be heard.
    EXPECT_NEAR(static_cast<double>(sink.NonSilentFrames()), 4410.0, 2.0);
    // The one-shot ran out under the mute. Had it been held back, the two would add up to 1.6 and
    // the peak would clamp to 1.
    EXPECT_FLOAT_EQ(sink.Peak(), 0.8f);
}

TEST_F(Mixing, ALoopingSourceKeepsGoing) {
    source->SetClip(LevelClip(0.5f, 0.05f));
    source->SetLoop(true);
    source->Play();
    Run(2.0f);
    EXPECT_TRUE(source->isPlaying());
    // The 0.05 s clip goes round 40 times in 2 s, and a gap at the loop point would lower this
    // count.
    EXPECT_EQ(sink.NonSilentFrames(), 2 * OutRate);
    EXPECT_FLOAT_EQ(sink.Rms(), 0.5f);
    EXPECT_LT(source->time(), 0.05f);
    source->Stop();
    sink.Clear();
    Run(0.1f);
    EXPECT_EQ(sink.Peak(), 0.0f);
}

TEST_F(Mixing, OneShotsLayerOverTheClipAtTheirVolumeScale) {
    source->SetVolume(0.8f);
    source->PlayOneShot(LevelClip(0.5f, 0.1f), 0.5f);  // 0.8 x 0.5 x 0.5
    Run(0.05f);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(LevelClip(0.5f, 0.1f), 0.5f);  // overlaps the first for 0.05 s
    Run(0.5f);
    EXPECT_FALSE(source->isPlaying());
    // The second shot starts at 0.05 s and lasts 0.1 s, so sound ends at 0.15 s. Where they
    // overlap, 0.2 + 0.2 gives the peak of 0.4.
    EXPECT_NEAR(static_cast<double>(sink.NonSilentFrames()), 0.15 * OutRate, 2.0);
    EXPECT_FLOAT_EQ(sink.Peak(), 0.4f);
    // The first 0.05 s hold one shot alone.
    EXPECT_FLOAT_EQ(sink.samples()[2 * 1000], 0.2f);
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Mixing, TheSumIsClampedAndMasterVolumeScalesIt) {
    auto other = mixer.CreateSource();
    for (auto& s : {source, other}) {
        s->SetClip(LevelClip(0.9f, 0.1f));
        s->Play();
    }
    Run(0.05f);
    // 0.9 + 0.9 = 1.8 is cut to 1.
    EXPECT_EQ(sink.Peak(), 1.0f);
    EXPECT_EQ(mixer.PlayingSourceCount(), 2);
    sink.Clear();
    mixer.SetMasterVolume(0.5f);
    Run(0.02f);
    // The clamp comes after the master volume: 1.8 x 0.5 = 0.9. Clamping first would give 0.5.
    EXPECT_FLOAT_EQ(sink.Peak(), 0.9f);
}

TEST_F(Mixing, ResamplingInterpolatesBetweenFrames) {
    AudioMixer slow(4, 1);
    SilentAudioSink out(slow);
    auto s = slow.CreateSource();
    s->SetClip(AudioClip::Create("ramp", 1, 2, {0.0f, 0.8f}));
    s->Play();
    out.Pull(6);
    // A 2 Hz clip at 4 Hz output is read at positions 0, 0.5, 1 and 1.5. Position 0.5 gives the
    // midpoint 0.4, and 1.5 has no next frame to blend with, so it repeats 0.8 before the silence.
    EXPECT_EQ(out.samples(), (std::vector<float>{0.0f, 0.4f, 0.8f, 0.8f, 0.0f, 0.0f}));
    // A stereo clip into a mono output is averaged.
    s->SetClip(AudioClip::Create("pair", 2, 4, {0.2f, 0.6f}));
    s->Play();
    out.Clear();
    out.Pull(2);
    EXPECT_FLOAT_EQ(out.samples()[0], 0.4f);
    EXPECT_EQ(out.samples()[1], 0.0f);
}

TEST_F(Mixing, PauseHoldsThePositionAndClipChangesStop) {
    source->SetClip(LevelClip(0.5f, 0.2f));
    source->Play();
    Run(0.05f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    float held = source->time();
    sink.Clear();
    Run(0.1f);
    EXPECT_EQ(sink.Peak(), 0.0f);
    EXPECT_EQ(source->time(), held);
    source->UnPause();
    Run(0.05f);
    EXPECT_NEAR(source->time(), held + 0.05f, 1e-3f);
    // Setting a clip stops and rewinds the source, even in the middle of playing.
    source->SetClip(LevelClip(0.5f, 0.2f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // A time past the end is clamped to the clip's length of 0.2 s.
    source->SetTime(5.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.2f);
    source->Play();  // without a clip nothing plays
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Mixing, MixerPauseAndDroppedSources) {
    source->SetClip(LevelClip(0.5f, 0.2f));
    source->Play();
    mixer.SetPaused(true);
    // Longer than the clip, so it would have ended here if a paused mixer still advanced its
    // sources.
    Run(0.5f);
    EXPECT_EQ(sink.Peak(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    mixer.SetPaused(false);
    EXPECT_EQ(mixer.SourceCount(), 1);
    // The mixer does not keep a source alive: dropping the test's pointer removes it, though it
    // was still playing.
    source.reset();
    EXPECT_EQ(mixer.SourceCount(), 0);
    Run(0.1f);
    EXPECT_EQ(sink.Peak(), 0.0f);
}

TEST_F(Mixing, FramePullsCarryTheFraction) {
    // 300 updates of 1/60 s make 5 s, or 220500 frames. Negative and NaN times after that pull
    // nothing.
    for (int i = 0; i < 300; ++i) sink.Update(1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(sink.pulledFrames()), 5.0 * OutRate, 1.0);
    sink.Update(-1.0f);
    sink.Update(std::nanf(""));
    EXPECT_NEAR(static_cast<double>(sink.pulledFrames()), 5.0 * OutRate, 1.0);
    SilentAudioSink capped(mixer, 100);
    capped.Pull(150);
    // The window limits what is kept, while pulledFrames counts everything pulled.
    EXPECT_EQ(capped.keptFrames(), 100);
    EXPECT_EQ(capped.pulledFrames(), 150);
}

TEST(SilentAudioSink, KeepsTheNewestWindowOldestFirst) {
    // At the clip's own rate every output frame is one clip frame: 0.1, 0.2, ... 1.0.
    AudioMixer mixer(10, 1);
    auto source = mixer.CreateSource();
    std::vector<float> ramp;
    for (int i = 1; i <= 10; ++i) ramp.push_back(0.1f * static_cast<float>(i));
    source->SetClip(AudioClip::Create("ramp", 1, 10, ramp));
    source->Play();
    SilentAudioSink sink(mixer, 4);
    auto expect = [&](std::vector<float> want) {
        std::vector<float> got = sink.samples();
        // ASSERT_EQ leaves only this lambda, which is enough to keep the loop from indexing past a
        // short result.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
    };
    sink.Pull(3);
    expect({0.1f, 0.2f, 0.3f});
    // Across the ring's end, in pieces smaller and larger than what is left of it.
    sink.Pull(2);
    expect({0.2f, 0.3f, 0.4f, 0.5f});
    sink.Pull(3);
    expect({0.5f, 0.6f, 0.7f, 0.8f});
    EXPECT_FLOAT_EQ(sink.Peak(), 0.8f);
    // Eight frames have been pulled, but the measurements cover just the four still in the window.
    EXPECT_EQ(sink.NonSilentFrames(), 4);
    // A narrower window keeps the newest frames; a wider one keeps them all and fills up.
    sink.SetWindow(2);
    expect({0.7f, 0.8f});
    sink.SetWindow(6);
    sink.Pull(1);
    expect({0.7f, 0.8f, 0.9f});
    sink.Pull(4);
    // Seven frames compete for six places, so 0.7 drops out. The clip's tenth and last frame is
    // 1.0, and silence follows.
    expect({0.8f, 0.9f, 1.0f, 0.0f, 0.0f, 0.0f});
    // One pull longer than the window keeps its own end (the clip has ended: silence).
    sink.Pull(7);
    expect({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(sink.Peak(), 0.0f);
    // 3 + 2 + 3 + 1 + 4 + 7 = 20; changing the window does not reset the count.
    EXPECT_EQ(sink.pulledFrames(), 20);
    sink.Clear();
    EXPECT_EQ(sink.keptFrames(), 0);
    sink.SetWindow(0);
    sink.Pull(5);
    EXPECT_EQ(sink.keptFrames(), 0);
}

TEST(AudioMixer, RejectsBadOutputFormats) {
    EXPECT_THROW(AudioMixer(0, 2), ArgumentException);
    EXPECT_THROW(AudioMixer(48000, 0), ArgumentException);
    EXPECT_THROW(AudioMixer(48000, 9), ArgumentException);
}

TEST(AudioSystem, FallsBackToTheSilentSinkWithoutADevice) {
    ScopedLogCapture log;
    // Must be set before the system opens its output, and is removed right after so that later
    // tests do not inherit it.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem audio(AudioOutputMode::Auto, OutRate, 2);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.usesDevice());
    EXPECT_EQ(audio.outputName(), "silent");
    ASSERT_NE(audio.silentSink(), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "No audio device ("));
    auto s = audio.CreateSource();
    s->SetClip(LevelClip(0.5f, 0.1f));
    s->Play();
    for (int i = 0; i < 20; ++i) audio.Update(0.01f);
    EXPECT_EQ(audio.silentSink()->NonSilentFrames(), 4410);
}

TEST(AudioSystem, OpensTheDummyDeviceAndKeepsSourcesAcrossOutputs) {
    ScopedLogCapture log;
    AudioSystem audio(AudioOutputMode::Silent, OutRate, 2);
    auto s = audio.CreateSource();
    // Ten seconds, so that the source is still playing after both switches of output.
    s->SetClip(LevelClip(0.5f, 10.0f));
    s->Play();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool device = audio.SetOutput(AudioOutputMode::Device);
    unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(audio.usesDevice());
    EXPECT_EQ(audio.outputName(), "sdl:dummy");
    EXPECT_EQ(audio.silentSink(), nullptr);
    s->SetVolume(0.3f);  // driven from the main thread while the device pulls
    // Sources made, driven and dropped while the audio thread mixes (a race here shows under the
    // thread and address sanitizers).
    auto shortClip = LevelClip(0.1f, 0.01f);
    for (int i = 0; i < 500; ++i) {
        auto extra = audio.CreateSource();
        extra->SetClip(shortClip);
        // Even sources loop, so their state can be checked without racing the end of the 0.01 s
        // clip.
        extra->SetLoop(i % 2 == 0);
        extra->Play();
        extra->PlayOneShot(shortClip, 0.5f);
        extra->SetPitch(1.5f);
        // The audio thread may already have played a short clip to its end; a looping one plays on.
        if (i % 2 == 0) {
            EXPECT_TRUE(extra->isPlaying()) << "source " << i;
        }
        // The others go out of scope while possibly still playing, so the mixer also has to cope
        // with a source dropped in mid-play.
        if (i % 3 == 0) extra->Stop();
    }
    // The result says whether a device is in use, so false is the expected answer for silent
    // output.
    EXPECT_FALSE(audio.SetOutput(AudioOutputMode::Silent));
    EXPECT_TRUE(s->isPlaying());
    audio.Update(0.01f);
    // Just the long clip is left: 0.5 x 0.3 = 0.15. A leftover extra source would raise the peak.
    EXPECT_FLOAT_EQ(audio.silentSink()->Peak(), 0.15f);
}

TEST(Vibration, IsCounted) {
    // The count is shared by the whole process, so it is cleared before and after.
    Vibration::ResetCount();
    Vibration::Vibrate();
    Vibration::Vibrate();
    EXPECT_EQ(Vibration::Count(), 2);
    Vibration::ResetCount();
    EXPECT_EQ(Vibration::Count(), 0);
}
