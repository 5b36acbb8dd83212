#pragma once
// A badge that comes back `durationHours` after its button was last pressed. The press time is
// kept in the preference store under the object's name + "_reminder", as ISO 8601 UTC text
// ("2025-01-31T10:00:00Z"); texts written in the older culture form ("1/31/2025 10:00:00 AM") are
// still read. The badge's state is decided once, when the component starts; a click hides it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Button.h"

namespace vantor::core {

class ClickReminder : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.ClickReminder";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ClickReminder>& record);
    platform::Ref<platform::ui::Button> button;
    float durationHours = 24;
    platform::Ref<platform::GameObject> reminderIcon;

    void Start() override;
    void OnClick();
    std::string Key() const;

    // Unix seconds of a stored text: ISO 8601 (a trailing "Z" or none, 'T' or a space), or the
    // month/day/year form with a 12-hour ("AM"/"PM") or 24-hour clock; UTC. Nothing when it does
    // not parse.
    static std::optional<int64_t> ParseTime(std::string_view text);
    static std::string FormatTime(int64_t unixSeconds);
    // The current Unix second: the running engine's clock (injectable in tests), else the system's.
    static int64_t NowSeconds();
};

}  // namespace vantor::core
