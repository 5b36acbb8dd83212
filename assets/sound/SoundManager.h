#pragma once
// The sound module: sound effects and music on two channels, and the device's vibration.
//
// The module is a component on a scene object of its own; every sound source lives on that object.
// Each channel owns `startPlayersAmount` pooled sources from the start (growing up to
// `maxActivePlayerCount`) that play loops, and one one-shot source that plays any number of
// overlapping one-shot sounds. A clip starts at most once per frame as a one-shot, however many
// callers ask for it: the late step of each frame forgets which clips started.
//
// The mute switch of each channel and the vibration switch are kept in a SoundManagerState record
// (the module is a stateful behaviour module): it is loaded (or made from GetDefaultState) on first
// use, handed to the storage before every write and replaced when a save is read.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "assets/save/ISaveStorage.h"
#include "assets/sound/ISoundManager.h"
#include "assets/sound/SoundManagerConfig.h"
#include "assets/sound/SoundManagerState.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/app/StatefulModule.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::sound {

using AudioClipPtr = std::shared_ptr<const platform::AudioClip>;

class SoundManager : public vantor::core::StatefulBehaviourModule<SoundManagerState>, public ISoundManager {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::LateUpdate; }
    static constexpr std::string_view kTypeName = "Vantor.Sound.SoundManager";
    static constexpr std::string_view kModuleName = "Vantor.Sound";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SoundManager>& record);

    // The pooled sources of one sound type and its one-shot source, all on the host object.
    class SoundChannel {
    public:
        SoundChannel(SoundType type, platform::GameObject* hostObject, int startPlayersAmount, int maxActivePlayerCount,
                     platform::AudioSystem& audio);

        // A free pooled source: the first one not playing, else a new one while below the cap, else
        // nothing (with the warning "Can't get free audio player! Players count: {0}!").
        platform::AudioSource* GetFreePlayer();
        void SetMuted(bool muted);

        std::vector<platform::AudioSource*> players;
        std::map<AudioClipPtr, platform::AudioSource*> activeLoops;
        platform::AudioSource* oneShotPlayer = nullptr;
        SoundType type;
        platform::GameObject* hostObject;
        int maxActivePlayerCount;
        bool isMuted = false;

    private:
        platform::AudioSource* AddPlayer();
        platform::AudioSystem* audio_;
    };

    // Makes the module on a new scene object named "SoundManager", kept across scene changes.
    // `audio` is the audio system its sources play into (AudioSystem::Main() when null).
    static SoundManager* Create(platform::AudioSystem* audio = nullptr);

    SoundManager();
    explicit SoundManager(platform::AudioSystem& audio);
    ~SoundManager() override;

    // The save storage that keeps the state record: the one set here, else the App's (from
    // SetUp). Set it before Init; without any the state lives only in memory. The storage must
    // outlive the module (or be unset first).
    void SetStorage(vantor::core::ISaveStorage* storage);
    vantor::core::ISaveStorage* Storage() const;

    // The module's life cycle: the init promise creates the channels and applies the saved mute
    // switches, then resolves at once; OnInit (the stateful base's) registers the state with the
    // storage. State() loads or makes the record on first use; Storage_OnAfterLoad replaces it by
    // the storage's record (or the first-run state) after a save was read.
    vantor::core::IPromisePtr<> GetInitPromise() override;

    // The first-run state: Music unmuted, then SFX unmuted, vibration on.
    std::shared_ptr<SoundManagerState> GetDefaultState() override;

    // ISoundManager: each loads its clip through the link (callback form: at once when the clip is
    // loaded; a failed load is only logged by the link), then does what the clip form does.
    void PlayOnce(AudioClipLink& clip, SoundType type, float volumeScale = 1.0f) override;
    void PlayLoop(AudioClipLink& clip, SoundType type, float volumeScale = 1.0f) override;
    void StopLoop(AudioClipLink& clip, SoundType type) override;
    void PlayOncePitched(AudioClipLink& clipLink, float pitch, float volumeScale = 1.0f) override;
    void SetMuted(bool muted, SoundType type) override;
    void SetMutedAll(bool muted) override;
    bool IsMuted(SoundType type) override;
    bool IsMutedAll() override;
    void Vibrate() override;
    bool IsVibrationEnabled() override;
    void SetVibrationEnabled(bool enabled) override;

    // The same with the clip at hand (what happens once a link's clip has arrived).
    void PlayOnce(const AudioClipPtr& clip, SoundType type, float volumeScale = 1.0f);
    void PlayLoop(const AudioClipPtr& clip, SoundType type, float volumeScale = 1.0f);
    void StopLoop(const AudioClipPtr& clip, SoundType type);
    void PlayOncePitched(const AudioClipPtr& clip, float pitch, float volumeScale = 1.0f);

    // The config asset; a module without one uses the defaults of a new SoundManagerConfig.
    std::shared_ptr<SoundManagerConfig> Config() const;

    // Engine calls.
    void LateUpdate() override;
    void OnDestroy() override;

    // The channel of a type; nothing before start.
    SoundChannel* Channel(SoundType type) const;

    // Read them, do not change them from outside.
    // The clips started as one-shots in this frame; slots are cleared (nullptr), never removed.
    std::vector<AudioClipPtr> clipsPlayedCurrentFrame;
    bool clipHistoryChanged = false;
    std::map<SoundType, std::unique_ptr<SoundChannel>> channels;

private:
    // Loads the link's clip and hands it to `then` while this module lives.
    template <typename F>
    void WithClip(AudioClipLink& link, F then);
    // Starts the clip once on the channel's one-shot source; false when it was skipped.
    bool StartOneShot(const AudioClipPtr& clip, SoundChannel& channel, float volumeScale);
    vantor::core::ISaveStorage* StateStorage() override { return Storage(); }

    platform::AudioSystem* audio_;
    vantor::core::ISaveStorage* storage_ = nullptr;
};

}  // namespace vantor::sound
