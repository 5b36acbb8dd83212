#include "assets/sound/SoundTypes.h"

#include "assets/sound/DecodedAudioClip.h"
#include "assets/sound/SoundManager.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::sound {

void RegisterSoundTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    RegisterRecord<SoundManagerState::SoundTypeState>(registry)
        .Field("type", &SoundManagerState::SoundTypeState::type)
        .Field("muted", &SoundManagerState::SoundTypeState::muted);
    RegisterRecord<SoundManagerState>(registry)
        .Field("statesByType", &SoundManagerState::statesByType)
        .Field("enableVibration", &SoundManagerState::enableVibration);
    RegisterRecord<SoundManagerConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("maxActivePlayerCount", &SoundManagerConfig::maxActivePlayerCount)
        .Field("startPlayersAmount", &SoundManagerConfig::startPlayersAmount);
    registry.Register<DecodedAudioClip>().Base<vantor::core::AudioClip>();
    registry.Register<ISoundManager>().Interface<vantor::core::IModule>();
    registry.Register<SoundManager>()
        .Base<vantor::core::BehaviourModule>()
        .Interface<ISoundManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(SoundManagerConfig::kTypeName))
        .Mark(vantor::core::ModuleMarks::DefaultModule);
}

}  // namespace vantor::sound
