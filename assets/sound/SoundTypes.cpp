/*
 * Describes the sound module's types to the given registry, going from parts to wholes:
 * SoundTypeState precedes the SoundManagerState that lists it, and ISoundManager precedes the
 * SoundManager that names it as its interface.
 */
#include "assets/sound/SoundTypes.h"

#include "assets/sound/DecodedAudioClip.h"
#include "assets/sound/ISoundManager.h"
#include "assets/sound/SoundManager.h"
#include "assets/sound/SoundManagerConfig.h"
#include "assets/sound/SoundManagerState.h"
#include "platform/json/RecordDescription.h"

namespace vantor::sound {

void RegisterSoundTypes(platform::reflect::TypeRegistry& registry) {
    platform::json::DescribeRecord<SoundManagerState::SoundTypeState>(registry);
    platform::json::DescribeRecord<SoundManagerState>(registry);
    platform::json::DescribeRecord<SoundManagerConfig>(registry);
    platform::json::DescribeRecord<DecodedAudioClip>(registry);
    platform::json::DescribeRecord<ISoundManager>(registry);
    platform::json::DescribeRecord<SoundManager>(registry);
}

}  // namespace vantor::sound
