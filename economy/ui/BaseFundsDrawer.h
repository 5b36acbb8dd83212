#pragma once
// Base of the balance drawers: binds to its currency once the App has initialised. The currency is
// the synchronous value of `source`; coins land on `emitterTarget` unless a drawer says otherwise.
#include <memory>
#include <string_view>

#include "economy/core/FundsSourceLink.h"
#include "economy/ui/IFundsBalanceDrawer.h"
#include "kernel/app/AppBoot.h"
#include "platform/core/Ref.h"

namespace qorvane::utils::ui {

class BaseFundsDrawer : public vantor::core::AppListener, public IFundsBalanceDrawer {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.BaseFundsDrawer";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";

    std::shared_ptr<qorvane::core::FundsSourceLink> source;
    platform::Ref<platform::Transform> emitterTarget;

    std::shared_ptr<qorvane::core::IFundsSource> FundsSource() override {
        return source ? source->Value() : nullptr;
    }
    platform::Transform* EmitterTarget() override { return emitterTarget.Get(); }
    // Replaces the link; a drawer that has already bound keeps its currency.
    void SetUp(std::shared_ptr<qorvane::core::FundsSourceLink> link) { source = std::move(link); }
};

}  // namespace qorvane::utils::ui
