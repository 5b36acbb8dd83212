#pragma once
// The funds-collector trigger reached by 3D trigger contacts.
#include <string_view>

#include "game/decor/BaseFundsCollectorTrigger.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/physics/Collider.h"
#include "platform/physics/IContactHandler.h"

namespace qorvane::fundscollector {

class FundsCollectorTrigger : public BaseFundsCollectorTrigger, public platform::IContactHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.FundsCollector.FundsCollectorTrigger";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsCollectorTrigger>& record);

    void OnTriggerEnter(platform::Collider& other) override {
        if (platform::GameObject* object = other.gameObject()) TryCollect(*object);
    }
};

}  // namespace qorvane::fundscollector
