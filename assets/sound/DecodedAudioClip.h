#pragma once
// The asset behind an audio clip link: the catalog's "audio" entries decoded into a clip of the
// mixer. InstallAudioClipLoader makes the asset system decode them so (WAV files).
#include <memory>
#include <string_view>

#include "assets/links/EngineAssets.h"
#include "platform/audio/AudioClip.h"
#include "platform/json/RecordBuilderFwd.h"

namespace platform {
class AssetSystem;
}

namespace vantor::sound {

class DecodedAudioClip : public vantor::core::AudioClip {
public:
    static constexpr std::string_view kTypeName = "Vantor.Sound.DecodedAudioClip";
    static constexpr std::string_view kModuleName = "Vantor.Sound";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<DecodedAudioClip>& record);

    explicit DecodedAudioClip(std::shared_ptr<const platform::AudioClip> clip_) : clip(std::move(clip_)) {}

    std::shared_ptr<const platform::AudioClip> clip;
};

// The clip inside an audio asset; nothing for no asset or an asset of another kind.
std::shared_ptr<const platform::AudioClip> ClipOf(const std::shared_ptr<vantor::core::AudioClip>& asset);

// Audio entries of the catalog load as DecodedAudioClip (a file that cannot be decoded fails the load).
void InstallAudioClipLoader(platform::AssetSystem& system);

}  // namespace vantor::sound
