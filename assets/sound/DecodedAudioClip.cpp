/*
 * Bridges the asset system and the mixer: the installed loader wraps decoded WAV data in a
 * DecodedAudioClip, and ClipOf takes the mixer's clip out of such an asset again.
 */
#include "assets/sound/DecodedAudioClip.h"

#include "platform/assets/AssetSystem.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::sound {

std::shared_ptr<const platform::AudioClip> ClipOf(const std::shared_ptr<vantor::core::AudioClip>& asset) {
    // The cast gives null both for a null asset and for another kind of clip, so callers need just
    // one check.
    auto decoded = std::dynamic_pointer_cast<DecodedAudioClip>(asset);
    return decoded ? decoded->clip : nullptr;
}

void InstallAudioClipLoader(platform::AssetSystem& system) {
    system.SetLoader(platform::AssetKind::AudioClip,
                     [](const platform::AssetEntry& entry, const std::string& path) -> std::shared_ptr<platform::Asset> {
                         if (entry.content) {
                             // Bytes held in the catalog: named after the address's last part.
                             const std::string& bytes = *entry.content;
                             // "sfx/ui/click" becomes "click". Without a slash, find_last_of gives
                             // npos, and npos + 1 wraps to 0, so the whole address is the name.
                             std::string name = entry.address.substr(entry.address.find_last_of('/') + 1);
                             return std::make_shared<DecodedAudioClip>(platform::AudioClip::FromWavBytes(
                                 std::move(name), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
                         }
                         return std::make_shared<DecodedAudioClip>(platform::AudioClip::LoadWav(path));
                     });
}

void DecodedAudioClip::Describe(platform::json::RecordBuilder<DecodedAudioClip>& record) {
    record.Base<vantor::core::AudioClip>();
}

}  // namespace vantor::sound
