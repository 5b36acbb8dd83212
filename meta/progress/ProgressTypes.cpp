/*
 * Puts the progress tracker's types into the type registry in one pass. Plain records come first,
 * from item configs and saved data to the requests and responses of its cloud functions, and then
 * the module interface with its implementation. The module entry carries what is needed to create
 * it: the modules it depends on, the name of its config type and a factory.
 */
#include "meta/progress/ProgressTypes.h"

#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "meta/progress/ProgressTracker.h"
#include "meta/wallet/IWalletManager.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "services/backend/ICloudConfigManager.h"
#include "services/backend/ICloudScriptManager.h"

namespace qorvane::progresstracker {

void RegisterProgressTypes(platform::reflect::TypeRegistry& registry) {
    // The interface stands for the whole batch, so a repeated call returns before anything is
    // described twice. A type added to this function is covered by the same test.
    if (registry.IsRegistered<IProgressTracker>()) return;
    using platform::json::DescribeRecord;
    using vantor::core::DependsOnModules;
    using vantor::core::ModuleConfigLink;
    DescribeRecord<ProgressItemConfig>(registry);
    DescribeRecord<QuestConfig>(registry);
    DescribeRecord<AchievementConfig::StepConfig>(registry);
    DescribeRecord<AchievementConfig>(registry);
    DescribeRecord<QuestData>(registry);
    DescribeRecord<AchievementData::Step>(registry);
    DescribeRecord<AchievementData>(registry);
    DescribeRecord<ProgressData>(registry);
    DescribeRecord<ProgressChecksum>(registry);
    DescribeRecord<ProgressTrackerConfig>(registry);
    DescribeRecord<GetVersionArgs>(registry);
    DescribeRecord<GetVersionResponse>(registry);
    DescribeRecord<GetSummaryResponse>(registry);
    DescribeRecord<GetProgressDataResponse>(registry);
    DescribeRecord<UploadProgressResponse>(registry);
    DescribeRecord<ClaimQuestRequest>(registry);
    DescribeRecord<ClaimAchievementRequest>(registry);
    DescribeRecord<ClaimQuestRewardResponse>(registry);
    DescribeRecord<ClaimAchievementRewardResponse>(registry);
    registry.Register<IProgressTracker>().Interface<vantor::core::IModule>();
    // The Configurable mark refers to the config by its type name string, while the factory
    // receives the config link as a shared pointer and passes it to the tracker's constructor.
    registry.Register<ProgressTracker>()
        .Base<vantor::core::Module>()
        .Interface<IProgressTracker>()
        .Mark(DependsOnModules::Key, DependsOnModules::Of<vantor::core::ICloudScriptManager,
                                                          vantor::core::ICloudConfigManager, wallet::IWalletManager>())
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(ProgressTrackerConfig::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>(
            [](const std::shared_ptr<ModuleConfigLink>& link) { return std::make_shared<ProgressTracker>(link); });
}

}  // namespace qorvane::progresstracker
