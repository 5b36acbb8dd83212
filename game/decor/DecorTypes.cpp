/*
 * Feeds the record descriptions of the decor components to a type registry, one DescribeRecord
 * call per type, with each type's own Describe supplying its base and fields. A single check at
 * the top makes repeated calls harmless.
 */
#include "game/decor/DecorTypes.h"

#include "game/decor/BaseFundsCollectorTrigger.h"
#include "game/decor/CameraFocus.h"
#include "game/decor/CameraFocusTarget.h"
#include "game/decor/CollectedFundsText.h"
#include "game/decor/FundsCollectorReceiver.h"
#include "game/decor/FundsCollectorTrigger.h"
#include "game/decor/FundsCollectorTrigger2D.h"
#include "game/decor/Instructions.h"
#include "game/decor/LevelFill.h"
#include "game/decor/SoundToggle.h"
#include "kernel/modules/IModule.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "platform/json/RecordDescription.h"

namespace tessary::core {

void RegisterDecorTypes(platform::reflect::TypeRegistry& registry) {
    // Instructions stands for the whole set: it is described first below, so once it is known the
    // rest is skipped. Registering it alone elsewhere would therefore keep the other types out.
    if (registry.IsRegistered<Instructions>()) return;

    platform::json::DescribeRecord<Instructions>(registry);
    platform::json::DescribeRecord<LevelFill>(registry);
    platform::json::DescribeRecord<ui::SoundToggle>(registry);

    namespace behaviours = qorvane::hypercasual::behaviours;
    platform::json::DescribeRecord<behaviours::CameraFocusTarget>(registry);
    platform::json::DescribeRecord<behaviours::CameraFocus>(registry);

    namespace fc = qorvane::fundscollector;
    platform::json::DescribeRecord<fc::CollectedFundsText>(registry);
    // Goes in ahead of the two triggers whose Describe names it as their base.
    platform::json::DescribeRecord<fc::BaseFundsCollectorTrigger>(registry);
    platform::json::DescribeRecord<fc::FundsCollectorTrigger>(registry);
    platform::json::DescribeRecord<fc::FundsCollectorTrigger2D>(registry);
    platform::json::DescribeRecord<fc::FundsCollectorReceiver>(registry);
}

}  // namespace tessary::core
