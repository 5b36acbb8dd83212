#include "services/rateus/RateUsTypes.h"

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/rateus/RateUsManager.h"
#include "services/rateus/RateUsWindow.h"

namespace qorvane::rateus {

void RegisterRateUsTypes(platform::reflect::TypeRegistry& registry) {
    if (registry.IsRegistered<IRateUsManager>()) return;
    using platform::json::DescribeRecord;
    using vantor::core::ModuleConfigLink;
    registry.Register<IRateUsManager>().Interface<vantor::core::IModule>();
    DescribeRecord<RateUsSettings>(registry);
    DescribeRecord<RateUsManager::RateUsState>(registry);
    DescribeRecord<RateUsWindow>(registry);
    registry.Register<RateUsManager>()
        .Base<vantor::core::Module>()
        .Interface<IRateUsManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(RateUsSettings::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
            [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<RateUsManager>(link); });
}

}  // namespace qorvane::rateus
