#pragma once
// Config records replaced at run time from the backend's title data: one entry per config type,
// keyed by the type's short name, whose value is the JSON of the config's fields. The last values
// fetched are kept as a local copy in the save storage (under the type's full name), so they serve
// after a restart and while the backend cannot be reached. Every load resolves.
#include <memory>

#include "assets/save/SaveRecord.h"
#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/assets/DataAsset.h"
#include "platform/reflect/AnyObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ICloudConfigManager : public virtual IModule {
public:
    static void Describe(platform::json::RecordBuilder<ICloudConfigManager>& record);

    // A new record of `type` read from the fetched entry, else the local copy, else nothing.
    virtual IPromisePtr<platform::reflect::AnyObject> LoadConfigOf(const platform::reflect::TypeInfo& type) = 0;
    // Overwrites the fields of `config` in place (members the entry lacks keep their values); resolves
    // also when nothing could be fetched.
    virtual IPromisePtr<> LoadConfigInto(const platform::reflect::AnyObject& config) = 0;

    template <typename T>
    IPromisePtr<std::shared_ptr<T>> LoadConfig() {
        // Its local copy must read back after a restart.
        (void)SavedRecordListing<T>::listed;
        auto result = Promise<std::shared_ptr<T>>::Create();
        const platform::reflect::TypeInfo* type = platform::reflect::TypeRegistry::Default().Find<T>();
        if (!type) {
            result->Resolve(nullptr);
            return result;
        }
        LoadConfigOf(*type)->Done([result](const platform::reflect::AnyObject& record) {
            result->Resolve(record ? record.As<T>() : nullptr);
        });
        return result;
    }
    template <typename T>
    IPromisePtr<> LoadConfig(const std::shared_ptr<T>& configToOverride) {
        // Its local copy must read back after a restart, before anything has loaded it.
        (void)SavedRecordListing<T>::listed;
        return LoadConfigInto(platform::reflect::AnyObject::From(configToOverride));
    }
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ICloudConfigManager>
    : vantor::core::FixedTypeName<"Vantor.Core.ICloudConfigManager", "Vantor.Core"> {};
