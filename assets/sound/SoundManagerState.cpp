/*
 * Names the fields of the saved switches for the type registry. The elements of statesByType are
 * described separately by SoundTypeState, so a new member there needs its own Field call.
 */
#include "assets/sound/SoundManagerState.h"

#include "platform/json/RecordBuilder.h"

namespace vantor::sound {

void SoundManagerState::SoundTypeState::Describe(
    platform::json::RecordBuilder<SoundManagerState::SoundTypeState>& record) {
    record.Field("type", &SoundTypeState::type).Field("muted", &SoundTypeState::muted);
}

void SoundManagerState::Describe(platform::json::RecordBuilder<SoundManagerState>& record) {
    record.Field("statesByType", &SoundManagerState::statesByType)
        .Field("enableVibration", &SoundManagerState::enableVibration);
}

}  // namespace vantor::sound
