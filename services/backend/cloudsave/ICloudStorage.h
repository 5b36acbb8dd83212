/*
 * Declares an abstract module whose transfers all answer through promises, for raw files as well
 * as whole module configs.
 */
#pragma once
// File-style cloud storage. No module of this system implements it; a game may supply one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "kernel/modules/ModuleConfig.h"
#include "kernel/promises/IPromise.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

// Virtual inheritance lets an implementation that also gets IModule virtually from another base
// hold a single IModule.
class ICloudStorage : public virtual IModule {
public:
    static void Describe(platform::json::RecordBuilder<ICloudStorage>& record);

    virtual IPromisePtr<std::string> UploadFile(const std::string& sourcePath, const std::string& destinationPath,
                                                const std::string& contentType) = 0;
    virtual IPromisePtr<> DownloadConfig(std::shared_ptr<ModuleConfig> configToOverride) = 0;
    virtual IPromisePtr<> UploadConfig(std::shared_ptr<ModuleConfig> config) = 0;
    virtual IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string& path) = 0;
};

}  // namespace vantor::core

// Fixes the reflected name as a literal. The specialization must be visible before the name is
// first used for this type, so it stays beside the interface.
template <>
struct platform::reflect::TypeName<vantor::core::ICloudStorage>
    : vantor::core::FixedTypeName<"Vantor.Core.ICloudStorage", "Vantor.Core"> {};
