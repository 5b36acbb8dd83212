/*
 * Plays one-shot sounds and loops through one channel per sound type, and keeps the mute and
 * vibration switches in the module's state. Calls that take a link pass through WithClip and end
 * in the overload that takes a clip, which looks up the channel and uses either its one-shot
 * source or a pooled one. GetInitPromise must run first: until it has made the channels, nothing
 * can be played, stopped or muted. LateUpdate empties the list that keeps a clip from starting
 * twice in a frame.
 */
#include "assets/sound/SoundManager.h"

#include <algorithm>

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/audio/Vibration.h"
#include "assets/sound/DecodedAudioClip.h"
#include "kernel/app/IApp.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::sound {

namespace {
constexpr size_t kPlayedClipsCapacity = 10;
}

// ---- SoundChannel ----

SoundManager::SoundChannel::SoundChannel(SoundType type_, platform::GameObject* hostObject_, int startPlayersAmount,
                                         int maxActivePlayerCount_, platform::AudioSystem& audio)
    : type(type_), hostObject(hostObject_), maxActivePlayerCount(maxActivePlayerCount_), audio_(&audio) {
    for (int i = 0; i < startPlayersAmount; ++i) players.push_back(AddPlayer());
    // Kept out of players, so GetFreePlayer never hands it to a loop and it does not count towards
    // the cap.
    oneShotPlayer = AddPlayer();
    oneShotPlayer->SetLoop(false);
    oneShotPlayer->SetSpatialBlend(0.0f);
    oneShotPlayer->SetRolloffMode(platform::AudioRolloffMode::Linear);
}

platform::AudioSource* SoundManager::SoundChannel::AddPlayer() {
    auto* source = hostObject->AddComponent<platform::AudioSource>(*audio_);
    source->playOnAwake = false;
    // A source added while the channel is muted must start muted too, since SetMuted only reaches
    // the sources that exist when it is called.
    source->SetMute(isMuted);
    return source;
}

platform::AudioSource* SoundManager::SoundChannel::GetFreePlayer() {
    for (platform::AudioSource* player : players)
        if (!player->isPlaying()) return player;
    // With the default config (3 at start, at most 10), a fourth simultaneous loop adds a fourth
    // source, and an eleventh gets nothing.
    if (static_cast<int>(players.size()) < maxActivePlayerCount) {
        platform::AudioSource* player = AddPlayer();
        players.push_back(player);
        return player;
    }
    platform::Log::Warning(platform::Format("Can't get free audio player! Players count: {0}!", players.size()));
    return nullptr;
}

void SoundManager::SoundChannel::SetMuted(bool muted) {
    // Remembered as well as applied, because AddPlayer and IsMuted read it later.
    isMuted = muted;
    for (platform::AudioSource* player : players) player->SetMute(muted);
    oneShotPlayer->SetMute(muted);
}

// ---- SoundManager ----

SoundManager* SoundManager::Create(platform::AudioSystem* audio) {
    auto* object = platform::GameObject::Create("SoundManager");
    auto* manager = audio ? object->AddComponent<SoundManager>(*audio) : object->AddComponent<SoundManager>();
    object->world().scenes().DontDestroyOnLoad(object);
    return manager;
}

SoundManager::SoundManager() : SoundManager(platform::AudioSystem::Main()) {}

SoundManager::SoundManager(platform::AudioSystem& audio) : audio_(&audio) {
    // Reserves room only; the list starts empty and can still grow past this number.
    clipsPlayedCurrentFrame.reserve(kPlayedClipsCapacity);
}

SoundManager::~SoundManager() = default;

void SoundManager::SetStorage(vantor::core::ISaveStorage* storage) {
    if (storage == storage_) return;
    // Comes before the assignment because StateStorage() answers through storage_, which names the
    // new storage from the next line on.
    DisconnectState();
    storage_ = storage;
}

vantor::core::ISaveStorage* SoundManager::Storage() const {
    if (storage_) return storage_;
    vantor::core::IApp* owner = GetApp();
    return owner ? owner->Storage<vantor::core::ISaveStorage>() : nullptr;
}

template <typename F>
void SoundManager::WithClip(AudioClipLink& link, F then) {
    // The load may finish after the module is gone, so the callback holds a Ref instead of a bare
    // this; Get() then gives null and the clip is dropped.
    platform::Ref<SoundManager> self(this);
    link.Load([self, then = std::move(then)](const std::shared_ptr<vantor::core::AudioClip>& asset) {
        if (SoundManager* manager = self.Get()) then(*manager, ClipOf(asset));
    });
}

void SoundManager::PlayOnce(AudioClipLink& clip, SoundType type, float volumeScale) {
    // Type and volume are captured by value because the callback can outlive this call. The
    // channel is looked up when the clip arrives, not when it was asked for.
    WithClip(clip, [type, volumeScale](SoundManager& m, const AudioClipPtr& c) { m.PlayOnce(c, type, volumeScale); });
}

void SoundManager::PlayLoop(AudioClipLink& clip, SoundType type, float volumeScale) {
    WithClip(clip, [type, volumeScale](SoundManager& m, const AudioClipPtr& c) { m.PlayLoop(c, type, volumeScale); });
}

// Stopping loads the clip as well, because running loops are found by clip and not by link.
void SoundManager::StopLoop(AudioClipLink& clip, SoundType type) {
    WithClip(clip, [type](SoundManager& m, const AudioClipPtr& c) { m.StopLoop(c, type); });
}

void SoundManager::PlayOncePitched(AudioClipLink& clipLink, float pitch, float volumeScale) {
    WithClip(clipLink,
             [pitch, volumeScale](SoundManager& m, const AudioClipPtr& c) { m.PlayOncePitched(c, pitch, volumeScale); });
}

std::shared_ptr<SoundManagerConfig> SoundManager::Config() const {
    if (auto config = GetModuleConfig<SoundManagerConfig>()) return config;
    // One shared instance serves every manager without a config, so a change to it would show in
    // all of them.
    static const auto defaults = std::make_shared<SoundManagerConfig>();
    return defaults;
}

vantor::core::IPromisePtr<> SoundManager::GetInitPromise() {
    if (!gameObject())
        throw platform::InvalidOperationException("The sound module must live on a scene object to hold its sources");
    const auto config = Config();
    for (SoundType type : kSoundTypes) {
        // Running this again keeps the existing channels along with their sources and loops.
        if (channels.contains(type)) continue;
        channels.emplace(type, std::make_unique<SoundChannel>(type, gameObject(), config->startPlayersAmount,
                                                              config->maxActivePlayerCount, *audio_));
    }
    // A copy: setting a switch writes into the same list.
    const std::vector<SoundManagerState::SoundTypeState> saved = State()->statesByType;
    // Needs the channels made above, since SetMuted ignores a type without one. If a type is
    // listed twice, the later entry decides.
    for (const auto& entry : saved) SetMuted(entry.muted, entry.type);
    return vantor::core::Promise<>::Resolved();
}

void SoundManager::OnDestroy() { DisconnectState(); }

std::shared_ptr<SoundManagerState> SoundManager::GetDefaultState() {
    auto fresh = std::make_shared<SoundManagerState>();
    fresh->statesByType = {{SoundType::Music, false}, {SoundType::SFX, false}};
    fresh->enableVibration = true;
    return fresh;
}

SoundManager::SoundChannel* SoundManager::Channel(SoundType type) const {
    auto found = channels.find(type);
    return found == channels.end() ? nullptr : found->second.get();
}

bool SoundManager::StartOneShot(const AudioClipPtr& clip, SoundChannel& channel, float volumeScale) {
    // Null has to be turned away before the search, because null also marks a cleared slot in the
    // list.
    if (!clip) return false;
    // The list is shared by both channels, so a clip started on SFX is also skipped on Music in
    // the same frame.
    if (std::find(clipsPlayedCurrentFrame.begin(), clipsPlayedCurrentFrame.end(), clip) != clipsPlayedCurrentFrame.end())
        return false;
    // The pitch belongs to the shared source, so one left by an earlier PlayOncePitched must be
    // undone here.
    channel.oneShotPlayer->SetPitch(1.0f);
    channel.oneShotPlayer->PlayOneShot(clip, volumeScale);
    // Reuses cleared slots before growing: after a frame with three clips the list holds three
    // nulls, and the next clip takes the first.
    auto slot = std::find(clipsPlayedCurrentFrame.begin(), clipsPlayedCurrentFrame.end(), nullptr);
    if (slot != clipsPlayedCurrentFrame.end())
        *slot = clip;
    else
        clipsPlayedCurrentFrame.push_back(clip);
    clipHistoryChanged = true;
    return true;
}

void SoundManager::PlayOnce(const AudioClipPtr& clip, SoundType type, float volumeScale) {
    if (SoundChannel* channel = Channel(type)) StartOneShot(clip, *channel, volumeScale);
}

void SoundManager::PlayOncePitched(const AudioClipPtr& clip, float pitch, float volumeScale) {
    SoundChannel* channel = Channel(SoundType::SFX);
    // The pitch is set after the start because StartOneShot resets it to 1. A skipped clip leaves
    // the pitch alone.
    if (channel && StartOneShot(clip, *channel, volumeScale)) channel->oneShotPlayer->SetPitch(pitch);
}

void SoundManager::PlayLoop(const AudioClipPtr& clip, SoundType type, float volumeScale) {
    if (!clip) {
        platform::Log::Error("Trying to play null audio clip!");
        return;
    }
    SoundChannel* channel = Channel(type);
    if (!channel) return;
    // A clip loops at most once per channel, since activeLoops holds a single source for each
    // clip; the other channel may loop it too.
    if (channel->activeLoops.contains(clip)) {
        platform::Log::Warning(platform::Format("Clip {0} already playing!", clip->ToString()));
        return;
    }
    platform::AudioSource* player = channel->GetFreePlayer();
    if (!player) {
        platform::Log::Warning(
            platform::Format("Can't get free audio player! Players count: {0}!", channel->players.size()));
        return;
    }
    player->SetClip(clip);
    // Pooled sources are reused, so clip, volume and looping are set on every start to replace
    // what the last loop left.
    player->SetVolume(volumeScale);
    player->SetLoop(true);
    player->Play();
    channel->activeLoops[clip] = player;
}

void SoundManager::StopLoop(const AudioClipPtr& clip, SoundType type) {
    if (!clip) {
        platform::Log::Error("Trying to play null audio clip!");
        return;
    }
    SoundChannel* channel = Channel(type);
    if (!channel) return;
    auto found = channel->activeLoops.find(clip);
    if (found == channel->activeLoops.end()) return;
    // Stopping makes the source free for GetFreePlayer again, and erasing the entry lets the same
    // clip be started anew.
    found->second->Stop();
    channel->activeLoops.erase(found);
}

void SoundManager::SetMuted(bool muted, SoundType type) {
    // A type without a channel (an unknown number in a save) changes nothing.
    SoundChannel* channel = Channel(type);
    if (!channel) return;
    channel->SetMuted(muted);
    // Edits the live record in place, so the switch and the channel stay in step.
    auto& entries = State()->statesByType;
    auto entry = std::find_if(entries.begin(), entries.end(), [type](const auto& e) { return e.type == type; });
    if (entry != entries.end())
        entry->muted = muted;
    else
        entries.push_back({type, muted});  // so that the switch is kept for the next start
}

void SoundManager::SetMutedAll(bool muted) {
    SetMuted(muted, SoundType::Music);
    SetMuted(muted, SoundType::SFX);
}

bool SoundManager::IsMuted(SoundType type) {
    SoundChannel* channel = Channel(type);
    // A type without a channel counts as not muted, so IsMutedAll is false before start.
    return channel && channel->isMuted;
}

bool SoundManager::IsMutedAll() { return IsMuted(SoundType::SFX) && IsMuted(SoundType::Music); }

void SoundManager::Vibrate() {
    if (State()->enableVibration) platform::Vibration::Vibrate();
}

bool SoundManager::IsVibrationEnabled() { return State()->enableVibration; }

void SoundManager::SetVibrationEnabled(bool enabled) { State()->enableVibration = enabled; }

void SoundManager::LateUpdate() {
    if (!clipHistoryChanged) return;
    // Clearing keeps the list's size and lets go of the clips, which the list would otherwise keep
    // alive.
    std::fill(clipsPlayedCurrentFrame.begin(), clipsPlayedCurrentFrame.end(), nullptr);
    clipHistoryChanged = false;
}

void SoundManager::Describe(platform::json::RecordBuilder<SoundManager>& record) {
    record.Base<vantor::core::BehaviourModule>()
        .Interface<ISoundManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(SoundManagerConfig::kTypeName))
        .Mark(vantor::core::ModuleMarks::DefaultModule);
}

}  // namespace vantor::sound
