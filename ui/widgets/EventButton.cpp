/*
 * Describes the saved form of a component that ties three pointer events to global event links.
 */
#include "ui/widgets/EventButton.h"

#include "kernel/modules/LinkAddressCodec.h"
#include "platform/json/RecordBuilder.h"

namespace vantor::core {

void EventButton::Describe(platform::json::RecordBuilder<EventButton>& record) {
    // One link type name serves all three fields, so each takes the same kind of link.
    constexpr std::string_view kEventLink = "Vantor.Core.GlobalEventLink";
    record.Base<platform::Component>()
        .Field("click", &EventButton::click, LinkAddressCodec<GlobalEventLink>(kEventLink))
        .Field("up", &EventButton::up, LinkAddressCodec<GlobalEventLink>(kEventLink))
        .Field("down", &EventButton::down, LinkAddressCodec<GlobalEventLink>(kEventLink));
}

}  // namespace vantor::core
