/*
 * Runs AudioSource components inside a Runtime and measures what its frame loop makes the silent
 * sink pull, so no sound device is needed. Each step of 0.01 s pulls about 441 frames at 44100 Hz,
 * and the checks on peak and frame counts follow from that. The fixture tests cover playing,
 * enabling, pausing and destroying a source. The last test covers how one AudioSystem attaches to
 * a runtime, is released when that runtime ends and can then serve another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// Members are destroyed in reverse order, so audio must stay declared before runtime to outlive
// it.
struct SourceOnObject : ::testing::Test {
    AudioSystem audio{AudioOutputMode::Silent, 44100, 1};  // outlives the runtime
    Runtime runtime;
    std::shared_ptr<AudioClip> clip = AudioClip::Create("tone", 1, 22050, std::vector<float>(2205, 0.5f));  // 0.1 s

    void SetUp() override { runtime.Boot(); }  // the first source attaches the system
    SilentAudioSink& sink() { return *audio.silentSink(); }
};

}  // namespace

TEST_F(SourceOnObject, PlaysThroughTheFrameLoop) {
    GameObject* host = GameObject::Create("Sound");
    auto* source = host->AddComponent<AudioSource>(audio);
    source->SetClip(clip);
    source->SetVolume(0.5f);
    source->Play();
    // 20 steps make 0.2 s, twice the clip's length, so it ends by itself after 4410 output frames.
    runtime.StepFrames(20, 0.01f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(static_cast<double>(sink().NonSilentFrames()), 4410.0, 1.0);
    EXPECT_FLOAT_EQ(sink().Peak(), 0.25f);
    // One-shots at a volume scale on the same source.
    sink().Clear();
    source->PlayOneShot(clip, 0.5f);
    runtime.StepFrames(20, 0.01f);
    // The source volume of 0.5 still applies: 0.5 x 0.5 x 0.5 = 0.125.
    EXPECT_FLOAT_EQ(sink().Peak(), 0.125f);
}

TEST_F(SourceOnObject, PlayOnAwakeStartsAtEnableAndDisablingStops) {
    GameObject* host = GameObject::Create("Sound");
    // Adding the component to an inactive object holds back play on awake, leaving time to set the
    // clip and the loop.
    host->SetActive(false);
    auto* source = host->AddComponent<AudioSource>(audio);
    source->SetClip(clip);
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());
    host->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    runtime.StepFrames(30, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Cleared first, since enabling the source would otherwise start it again.
    source->playOnAwake = false;
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SourceOnObject, ADisabledSourceRefusesToPlay) {
    ScopedLogCapture log;
    GameObject* host = GameObject::Create("Sound");
    auto* source = host->AddComponent<AudioSource>(audio);
    source->SetClip(clip);
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              (std::vector<std::string>{"Can not play a disabled audio source", "Can not play a disabled audio source"}));
}

TEST_F(SourceOnObject, ApplicationPauseHoldsTheMixAndDestructionStops) {
    GameObject* host = GameObject::Create("Sound");
    auto* source = host->AddComponent<AudioSource>(audio);
    source->SetClip(clip);
    source->Play();
    runtime.SetPaused(true);
    // Twice the clip's length passes while paused, so a source that still reports playing shows
    // its position was held.
    runtime.StepFrames(20, 0.01f);
    EXPECT_EQ(sink().Peak(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    runtime.SetPaused(false);
    runtime.StepFrames(2, 0.01f);
    EXPECT_GT(sink().Peak(), 0.0f);
    // Fetched before the destruction, because the source pointer must not be used once its
    // component is gone.
    auto state = source->state();
    Object::Destroy(host);
    runtime.Step(0.01f);
    EXPECT_FALSE(state->isPlaying());
}

TEST(AudioSystemAttachment, FollowsTheRuntimesThatDriveIt) {
    AudioSystem audio(AudioOutputMode::Silent, 44100, 1);
    {
        Runtime first;
        first.Boot();
        GameObject::Create("Sound")->AddComponent<AudioSource>(audio);
        EXPECT_EQ(audio.attachedRuntime(), &first);
        first.StepFrames(10, 0.01f);
        EXPECT_NEAR(static_cast<double>(audio.silentSink()->pulledFrames()), 4410.0, 1.0);
    }
    EXPECT_EQ(audio.attachedRuntime(), nullptr);
    Runtime second;
    second.Boot();
    audio.AttachTo(second);
    audio.AttachTo(second);  // once only
    second.StepFrames(10, 0.01f);
    // The count runs on across runtimes. Had the second AttachTo registered again, this would be 3
    // x 4410.
    EXPECT_NEAR(static_cast<double>(audio.silentSink()->pulledFrames()), 2 * 4410.0, 1.0);
    {
        // A system gone before its runtime leaves callbacks that do nothing.
        AudioSystem shortLived(AudioOutputMode::Silent, 44100, 1);
        shortLived.AttachTo(second);
        EXPECT_EQ(audio.attachedRuntime(), &second);
    }
    // Taken after shortLived is gone, so the next steps run with its callbacks left in the runtime
    // while audio still gets its 2 x 441 = 882 frames.
    int64_t before = audio.silentSink()->pulledFrames();
    second.StepFrames(2, 0.01f);
    EXPECT_NEAR(static_cast<double>(audio.silentSink()->pulledFrames() - before), 882.0, 1.0);
    second.SetPaused(true);
    EXPECT_TRUE(audio.mixer().paused());
}
