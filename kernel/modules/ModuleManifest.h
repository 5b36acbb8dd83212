/*
 * Pairs a module link with the options that say when the module is made and whether it is enabled.
 * The load type is not stored but derived from one flag. These options are separate from the
 * similar flags inside ModuleLink: setting one side leaves the other as it was.
 */
#pragma once
// The data asset that describes one module (labelled "Module"): its link and its options.
#include <memory>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/ModuleLink.h"
#include "kernel/modules/ModuleLoadType.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class ModuleManifest : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ModuleManifest";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // The asset label of manifests (the class's AddrLabel mark, see kernel/modules/AddrMarks.h).
    static constexpr std::string_view kLabel = "Module";

    struct Options {
        // Its saved fields, for the type registry.
        static void Describe(platform::json::RecordBuilder<Options>& record);
        bool createOnAppLoaded = false;
        bool initializeOnLoad = true;
        ModuleState state = ModuleState::Enabled;
    };

    const ModuleLink& Link() const { return module; }
    // Edits through this reference change the manifest's own link in place, while SetLink replaces
    // it whole.
    ModuleLink& Link() { return module; }
    void SetLink(ModuleLink link) { module = std::move(link); }
    ModuleLoadType LoadType() const {
        return options.initializeOnLoad ? ModuleLoadType::OnInitialize : ModuleLoadType::OnDemand;
    }
    // Any value other than exactly OnInitialize clears the flag, so the combined OnDemand |
    // OnInitialize (1 | 2 = 3) reads back from LoadType as OnDemand.
    void SetLoadType(ModuleLoadType value) { options.initializeOnLoad = value == ModuleLoadType::OnInitialize; }
    bool CreateOnAppLoad() const { return options.createOnAppLoaded; }
    ModuleState State() const { return options.state; }
    void SetState(ModuleState value) { options.state = value; }
    const platform::reflect::TypeInfo* InterfaceType() const { return module.InterfaceType(); }
    const platform::reflect::TypeInfo* ImplementationType() const { return module.ImplementationType(); }

    ModuleLink module;
    Options options;
};

}  // namespace vantor::core

template <>
struct platform::reflect::TypeName<vantor::core::ModuleManifest::Options>
    : vantor::core::FixedTypeName<"Vantor.Core.ModuleManifest+Options", "Vantor.Core"> {};
