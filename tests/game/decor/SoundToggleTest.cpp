// The game's sound switch over the real sound module and save storage: switching it on mutes music
// and effects, and the next start of the app shows it on without switching anything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "assets/save/SaveStorageManager.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundTypes.h"
#include "game/decor/SoundToggle.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "tests/game/decor/DecorTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using vantor::core::PromiseState;
using vantor::sound::SoundManager;
using vantor::sound::SoundType;

struct SoundSwitch : decortest::DecorTest {
    platform::AudioSystem audio{platform::AudioOutputMode::Silent, 22050, 1};
    std::unique_ptr<vantor::core::SaveStorageManager> storage;
    std::shared_ptr<vantor::sound::ISoundManager> sound;
    testsupport::TempPrefs tempPrefs{"decor-sound"};
    const std::filesystem::path& folder = tempPrefs.folder();

    SoundSwitch() {
        vantor::sound::RegisterSoundTypes();
        vantor::core::AppLookups::Hooks hooks;
        hooks.sound = [this] { return sound; };
        vantor::core::AppLookups::Install(std::move(hooks));
    }
    ~SoundSwitch() override {
        // The module's sources play into `audio` and it saves into `storage`: it goes first.
        if (auto* manager = dynamic_cast<SoundManager*>(sound.get())) {
            manager->Unload();
            platform::Object::DestroyImmediate(manager->gameObject());
        }
        sound.reset();
    }

    // A start of the app: the storage reads the store and the sound module starts on it.
    void Start() {
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        storage->Init();
        SoundManager* manager = SoundManager::Create(&audio);
        manager->SetStorage(storage.get());
        ASSERT_EQ(manager->Init()->CurrentState(), PromiseState::Resolved);
        sound = platform::Ref<SoundManager>(manager).Lock();
    }
    // The end of the app: the save is written and the module goes.
    void Quit() {
        storage->WriteSaveToDisk();
        auto* manager = dynamic_cast<SoundManager*>(sound.get());
        manager->Unload();
        platform::Object::Destroy(manager->gameObject());
        sound.reset();
        Step();
    }
    tessary::ui::SoundToggle* NewToggle(int* raised) {
        auto* toggle = platform::GameObject::Create("Sound")->AddComponent<tessary::ui::SoundToggle>();
        toggle->OnValueChanged().Subscribe([raised](bool) { ++*raised; });
        return toggle;
    }
};

TEST_F(SoundSwitch, SwitchingOnMutesMusicAndEffectsAndTheNextStartShowsItOn) {
    Start();
    int raised = 0;
    auto* toggle = NewToggle(&raised);
    Ready();
    EXPECT_FALSE(toggle->IsOn());

    toggle->Toggle();  // the player's click
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(sound->IsMuted(SoundType::Music));
    EXPECT_TRUE(sound->IsMuted(SoundType::SFX));
    Quit();

    state = vantor::core::AppState::Asleep;
    Start();
    EXPECT_TRUE(sound->IsMutedAll());
    int raisedAfterRestart = 0;
    auto* shown = NewToggle(&raisedAfterRestart);
    EXPECT_FALSE(shown->IsOn());  // nothing before the modules are ready
    Ready();
    EXPECT_TRUE(shown->IsOn());
    EXPECT_EQ(raisedAfterRestart, 0);  // shown without the change event, so nothing was switched

    shown->Toggle();
    EXPECT_FALSE(sound->IsMuted(SoundType::Music));
    EXPECT_FALSE(sound->IsMuted(SoundType::SFX));
}

}  // namespace
