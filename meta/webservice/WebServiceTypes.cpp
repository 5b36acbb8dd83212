/*
 * Ties the members of the offer wall records to their JSON keys and enters the web-service types
 * in the type registry. Each Describe function pairs keys with members for one record.
 * RegisterWebServiceTypes hands these records, the client's own records, two module interfaces and
 * the listener types to the registry, and gives OmbrixClient its dependencies, a configuration
 * mark and a factory.
 */
#include "meta/webservice/WebServiceTypes.h"

#include "game/shell/IHyperCasualGame.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "meta/progress/IProgressTracker.h"
#include "meta/wallet/IWalletManager.h"
#include "meta/webservice/CustomOfferWall.h"
#include "meta/webservice/OfferView.h"
#include "meta/webservice/OmbrixClient.h"
#include "meta/webservice/WebServiceListeners.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/backend/ICloudAuthentication.h"
#include "services/backend/ICloudScriptManager.h"
#include "services/rateus/RateUsManager.h"

namespace qorvane::shareddata::offerwall {

// The quoted names are the keys in the data, separate from the C++ names: renaming a member leaves
// the format alone, while changing a string stops it from matching data written with the old key.
void Offer::Describe(platform::json::RecordBuilder<Offer>& record) {
    record.Field("title", &Offer::title)
        .Field("id", &Offer::id)
        .Field("titleId", &Offer::titleId)
        .Field("hoursLimit", &Offer::hoursLimit)
        .Field("reward", &Offer::reward)
        .Field("iconUrl", &Offer::iconUrl)
        .Field("storeUrl", &Offer::storeUrl)
        .Field("desc", &Offer::desc);
}

void OfferData::Data::Describe(platform::json::RecordBuilder<Data>& record) {
    record.Field("id", &Data::id)
        .Field("titleId", &Data::titleId)
        .Field("completed", &Data::completed)
        .Field("claimed", &Data::claimed)
        .Field("startTimestamp", &Data::startTimestamp)
        .Field("deleted", &Data::deleted);
}

void OfferData::Describe(platform::json::RecordBuilder<OfferData>& record) {
    record.Field("config", &OfferData::config).Field("data", &OfferData::data);
}

void OfferWallConfig::Describe(platform::json::RecordBuilder<OfferWallConfig>& record) {
    // Base brings in what ModuleConfig describes, so the offers are added to it and do not replace
    // it.
    record.Base<vantor::core::ModuleConfig>().Field("offers", &OfferWallConfig::offers);
}

}  // namespace qorvane::shareddata::offerwall

namespace qorvane::ombrix {

void RegisterWebServiceTypes(platform::reflect::TypeRegistry& registry) {
    // IOmbrixClient stands for the whole batch: once it is registered, a second call returns
    // before it touches the registry. Registering that interface anywhere else first would skip
    // all the types below as well.
    if (registry.IsRegistered<IOmbrixClient>()) return;
    using platform::json::DescribeRecord;
    using vantor::core::DependsOnModules;
    namespace ow = shareddata::offerwall;
    DescribeRecord<ow::Offer>(registry);
    DescribeRecord<ow::OfferData::Data>(registry);
    DescribeRecord<ow::OfferData>(registry);
    DescribeRecord<ow::OfferWallConfig>(registry);
    registry.Register<ow::ICustomOfferWall>().Interface<vantor::core::IModule>();
    DescribeRecord<OfferView>(registry);

    DescribeRecord<OmbrixClientConfig>(registry);
    DescribeRecord<OmbrixClient::SpendGlimmetsRequest>(registry);
    DescribeRecord<OmbrixClient::SpendGlimmetsResponse>(registry);
    registry.Register<IOmbrixClient>().Interface<vantor::core::IModule>();
    // The dependency mark lists the five module interfaces tied to the client, so a change in the
    // modules it relies on has to be made here too. The configurable mark links client and
    // settings by a string, taken from kTypeName so that the two cannot drift apart.
    registry.Register<OmbrixClient>()
        .Base<vantor::core::Module>()
        .Interface<IOmbrixClient>()
        .Mark(DependsOnModules::Key, DependsOnModules::Of<progresstracker::IProgressTracker, rateus::IRateUsManager,
                                                          vantor::core::ICloudScriptManager, wallet::IWalletManager,
                                                          vantor::core::ICloudAuthentication>())
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(OmbrixClientConfig::kTypeName))
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<OmbrixClient>(link);
            });

    DescribeRecord<LevelAchievementHandler>(registry);
    DescribeRecord<FundsCollectorQuestHandler>(registry);
    DescribeRecord<SkinUnlockAchievementHandler>(registry);
    DescribeRecord<OmbrixClientButton>(registry);
}

}  // namespace qorvane::ombrix
