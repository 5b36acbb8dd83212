/*
 * Adds the meta layer's types to a registry feature by feature, and hooks up the progress
 * notifications in a separate step that touches no registry.
 */
#include "meta/boot/MetaLayer.h"

#include "meta/lottery/LotteryTypes.h"
#include "meta/progress/ProgressTypes.h"
#include "meta/progress/ProgressUiTypes.h"
#include "meta/seasonpass/SeasonPassTypes.h"
#include "meta/skins/SkinTypes.h"
#include "meta/wallet/WalletTypes.h"
#include "meta/webservice/WebServiceTypes.h"
#include "meta/wheel/WheelTypes.h"

namespace qorvane::core {

// Each call gets the same registry, so a caller that passes its own finds the whole layer there.
// The progress tracker registers in two parts, its UI types after its data types.
void RegisterMetaLayer(platform::reflect::TypeRegistry& registry) {
    qorvane::skinmanager::RegisterSkinTypes(registry);
    qorvane::wallet::RegisterWalletTypes(registry);
    qorvane::progresstracker::RegisterProgressTypes(registry);
    qorvane::lotterysdk::RegisterLotteryTypes(registry);
    qorvane::fortunewheel::RegisterWheelTypes(registry);
    qorvane::seasonpass::RegisterSeasonPassTypes(registry);
    qorvane::progresstracker::RegisterProgressUiTypes(registry);
    qorvane::ombrix::RegisterWebServiceTypes(registry);
}

void AttachMetaLayer() { qorvane::progresstracker::RegisterProgressNotifications(nullptr); }

}  // namespace qorvane::core
