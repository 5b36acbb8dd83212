/*
 * The fixture's constructor boots a runtime, creates the timer and coroutine manager and installs
 * hooks that lead the App lookups back to the fixture's own members. Code under test that waits
 * for an App state is queued in the AppStateGate base and runs when the test calls SetState. Time
 * moves only when the test calls Step. The destructor takes the hooks out again before the members
 * they read are destroyed.
 */
#pragma once
// Shared by the UI framework's tests: a runtime, captured logs, the App lookups pointed at a real
// timer and routine manager on the test's runtime (and at fakes of the sound and localization
// modules), and an App state the test moves by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/localization/ILocalizationManager.h"
#include "assets/sound/ISoundManager.h"
#include "kernel/modules/Module.h"
#include "kernel/timer/CoroutineManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "tests/ui/AppStateGate.h"
#include "ui/pools/AppLookups.h"
#include "ui/pools/Pool.h"

namespace uitest {

using platform::LogLevel;

// Answers a key with the prefix put in front, so "#A" reads as "en:#A" and a test can see which
// language a label was last written in. Format arguments are dropped, and SetLanguage does
// nothing; a test switches language through Change.
class FakeLocalization : public vantor::core::ILocalizationManager {
public:
    std::string prefix = "en:";
    std::vector<platform::device::DeviceLanguage> GetAvailableLanguages() const override { return {}; }
    platform::device::DeviceLanguage CurrentLanguage() const override { return platform::device::DeviceLanguage{}; }
    std::string GetText(std::string_view key) override { return prefix + std::string(key); }
    std::string GetText(std::string_view key, const vantor::core::FormatArguments&) override { return GetText(key); }
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()> handler) override {
        return changed.Subscribe(std::move(handler));
    }
    bool RemoveOnLanguageChanged(platform::SubscriptionToken token) override { return changed.Unsubscribe(token); }
    void SetLanguage(platform::device::DeviceLanguage) override {}
    std::string GetLanguageIcon(platform::device::DeviceLanguage) const override { return ""; }
    void Change(std::string newPrefix) {
        // The prefix is replaced before the event is raised, so handlers that read a text again
        // already get the new one.
        prefix = std::move(newPrefix);
        changed.Raise();
    }
    // Lets a test check that destroyed objects have given up their subscription.
    size_t Subscribers() const { return changed.Count(); }
    platform::Event<> changed;
};

// Records one-shot sounds and mute calls for the test to inspect; loops, pitched sounds, per-type
// muting and vibration leave no trace.
class FakeSound : public vantor::core::Module, public vantor::sound::ISoundManager {
public:
    struct Played {
        std::string path;
        vantor::sound::SoundType type;
        float volume;
    };
    std::vector<Played> played;
    bool mutedAll = false;
    std::vector<bool> muteCalls;

    void PlayOnce(AudioClipLink& clip, vantor::sound::SoundType type, float volumeScale) override {
        played.push_back({clip.GetPath(), type, volumeScale});
    }
    void PlayLoop(AudioClipLink&, vantor::sound::SoundType, float) override {}
    void StopLoop(AudioClipLink&, vantor::sound::SoundType) override {}
    void SetMuted(bool, vantor::sound::SoundType) override {}
    void SetMutedAll(bool muted) override {
        mutedAll = muted;
        // The list also keeps repeated calls with the same value, which mutedAll alone could not
        // show.
        muteCalls.push_back(muted);
    }
    // Gives the overall flag whatever the type, since SetMuted stores nothing.
    bool IsMuted(vantor::sound::SoundType) override { return mutedAll; }
    bool IsMutedAll() override { return mutedAll; }
    void PlayOncePitched(AudioClipLink&, float, float) override {}
    void Vibrate() override {}
    bool IsVibrationEnabled() override { return false; }
    void SetVibrationEnabled(bool) override {}
};

struct UiTest : ::testing::Test, AppStateGate {
    // Declared before the runtime, so it is constructed first and destroyed last, and is alive
    // during both boot and teardown.
    platform::ScopedLogCapture log;
    platform::Runtime runtime;
    vantor::core::CoroutineTimer* timer = nullptr;
    vantor::core::CoroutineManager* coroutines = nullptr;
    std::shared_ptr<FakeLocalization> localization = std::make_shared<FakeLocalization>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    // Read at each lookup, so a test can make a module appear or vanish midway by changing the
    // flag.
    bool soundReady = true;
    bool localizationReady = true;

    UiTest() {
        // Cleared here and again in the destructor, so pools are not shared between tests.
        vantor::core::Pool::ResetRegistryForTests();
        runtime.Boot();
        timer = vantor::core::CoroutineTimer::Create();
        coroutines = vantor::core::CoroutineManager::Create();
        vantor::core::AppLookups::Hooks hooks;
        // The hooks capture this and read the members when called, so they must not outlive the
        // fixture.
        hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
        hooks.coroutine = [this]() -> vantor::core::ICoroutineManager* { return coroutines; };
        hooks.sound = [this]() -> std::shared_ptr<vantor::sound::ISoundManager> { return soundReady ? sound : nullptr; };
        hooks.localization = [this]() -> std::shared_ptr<vantor::core::ILocalizationManager> {
            return localizationReady ? localization : nullptr;
        };
        hooks.waitForState = [this](vantor::core::AppState s, std::function<void()> action) {
            WaitForState(s, std::move(action));
        };
        hooks.initialized = [this] { return Initialized(); };
        vantor::core::AppLookups::Install(std::move(hooks));
    }
    ~UiTest() override {
        vantor::core::AppLookups::Reset();
        vantor::core::Pool::ResetRegistryForTests();
    }

    // Takes the time step first, while StepFrames takes the frame count first.
    void Step(float dt, int frames = 1) { runtime.StepFrames(frames, dt); }
};

}  // namespace uitest
