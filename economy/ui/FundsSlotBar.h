#pragma once
// A row of slots, each shown filled or empty: the bar of the slot drawer. Slots are copies of the
// template slot (a child kept inactive), made as needed and reused; SetUp hides every slot, then
// shows one per value, in order.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::utils::ui {

// One slot: `filled` is shown exactly while the slot is filled.
class FundsSlot : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.FundsSlot";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsSlot>& record);

    platform::Ref<platform::GameObject> filled;

    void SetUp(bool value);
    bool IsFilled() const { return isFilled; }

private:
    bool isFilled = false;
};

class FundsSlotBar : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.FundsSlotBar";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<FundsSlotBar>& record);

    platform::Ref<FundsSlot> slotTemplate;

    void SetUp(const std::vector<bool>& values);
    // The shown slots, in order.
    std::vector<FundsSlot*> GetActiveElements() const;

private:
    std::vector<platform::Ref<FundsSlot>> elements;
};

}  // namespace qorvane::utils::ui
