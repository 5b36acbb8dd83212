#pragma once
// The notifications module: local notifications that bring the player back. Each has a text id
// chosen by the caller; scheduling a text id again replaces the earlier notification.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/IModule.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::notifications {

class NotificationLink;

class INotificationsManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Notifications.INotificationsManager";
    static constexpr std::string_view kModuleName = "Qorvane.Notifications";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<INotificationsManager>& record);

    // Text id: the link's path followed by extraId.
    virtual void Schedule(const std::shared_ptr<NotificationLink>& notificationLink, int64_t secondsDelay,
                          const std::optional<std::string>& extraId) = 0;
    // Text id: titleKey, messageKey and extraId (a missing extraId adds nothing).
    virtual void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, int64_t secondsDelay,
                                 const std::optional<std::string>& extraId,
                                 const std::optional<std::string>& bigIconId) = 0;
    // Cancels the notification cached under the link's path followed by extraId.
    virtual void Cancel(const std::shared_ptr<NotificationLink>& notificationLink,
                        const std::optional<std::string>& extraId) = 0;
    // Off: nothing new is scheduled; what is scheduled stays. Saved.
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace qorvane::notifications
