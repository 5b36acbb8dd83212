/*
 * Plays clips through a sound player found by a settable lookup. CanPlay reuses the player while
 * it is alive and asks the lookup again once it has expired.
 */
#include "assets/links/AudioClipLink.h"

#include "platform/base/Log.h"

namespace vantor::core {

namespace {
AudioClipLink::PlayerLookup& Lookup() {
    // Never freed, so it stays usable during static destruction at exit.
    static auto* lookup = new AudioClipLink::PlayerLookup();
    return *lookup;
}
}  // namespace

void AudioClipLink::SetPlayerLookup(PlayerLookup lookup) { Lookup() = std::move(lookup); }

bool AudioClipLink::CanPlay() {
    if (IsEmpty()) return false;
    if (!soundManager.expired()) return true;
    if (Lookup())
        if (auto found = Lookup()()) {
            soundManager = found;
            return true;
        }
    platform::Log::Error("ISoundManager module not found. Cannot play audio clip: <b>" + GetPath() + "</b>");
    return false;
}

void AudioClipLink::PlayOnce(sound::SoundType type, float volume) {
    if (!CanPlay()) return;
    // Holds the player alive during the call.
    if (auto player = soundManager.lock()) player->PlayOnce(*this, type, volume);
}

void AudioClipLink::PlayLoop(sound::SoundType type, float volume) {
    if (!CanPlay()) return;
    if (auto player = soundManager.lock()) player->PlayLoop(*this, type, volume);
}

}  // namespace vantor::core
