#include "fuzz/targets/FuzzTargets.h"

#include "app/lib/GameContent.h"
#include "assets/boot/AssetsLayer.h"
#include "economy/EconomyTypes.h"
#include "meta/skins/SkinTypes.h"
#include "services/ads/AdsTypes.h"
#include "ui/boot/UiLayer.h"

namespace tessary::fuzz {

void RegisterGameTypesOnce() {
    static const bool registered = [] {
        vantor::core::RegisterAssetsLayer();
        qorvane::core::RegisterEconomyTypes();
        qorvane::skinmanager::RegisterSkinTypes();
        qorvane::core::RegisterAdsTypes();
        vantor::core::RegisterUiLayer();
        tessary::app::RegisterGameTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace tessary::fuzz
