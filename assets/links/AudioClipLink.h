#pragma once
// A link to an audio clip (address folder "Sounds") that plays itself through the sound module.
#include <functional>
#include <memory>
#include <string_view>

#include "assets/links/EngineAssets.h"
#include "assets/links/IClipPlayer.h"
#include "assets/links/LinkTo.h"

namespace vantor::core {

class AudioClipLink : public LinkTo<AudioClip> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.AudioClipLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Sounds";

    // How a link finds the ready sound module (App.GetModule<ISoundManager>); set by the App.
    using PlayerLookup = std::function<std::shared_ptr<IClipPlayer>()>;
    static void SetPlayerLookup(PlayerLookup lookup);

    using LinkTo::LinkTo;
    AudioClipLink() = default;

    void PlayOnce(sound::SoundType type, float volume = 1);
    void PlayLoop(sound::SoundType type, float volume = 1);
    // False for an empty link; otherwise whether the sound module is found (looked up again on
    // every call until it is; an error is logged while it is not).
    bool CanPlay();

private:
    // Not saved. Weak: the module goes with its App.
    std::weak_ptr<IClipPlayer> soundManager;
};

}  // namespace vantor::core
