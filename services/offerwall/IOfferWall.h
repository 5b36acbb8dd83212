#pragma once
// The offer wall: a full-screen list of offers from other apps, opened on demand. Found through
// App.GetModule<IOfferWall>(); a feature that finds none keeps its offer-wall entry hidden.
//
// Every event starts empty and is raised on the main thread.
#include <string_view>

#include "assets/values/IStatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class IOfferWall : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IOfferWall";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, for the type registry.
    static void Describe(platform::json::RecordBuilder<IOfferWall>& record);

    using PlainEvent = platform::Event<>;

    // The wall was closed by the player.
    virtual PlainEvent& OnWallClosed() = 0;
    // The wall was opened.
    virtual PlainEvent& OnWallOpened() = 0;
    // Opens the wall when one is held ready; false when none is.
    virtual bool Show() = 0;
    // Whether a wall is held ready to open.
    virtual vantor::core::IStatefulEvent<bool>& IsOfferAvailable() = 0;
};

}  // namespace qorvane::core
