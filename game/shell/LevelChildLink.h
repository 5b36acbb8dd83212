#pragma once
// A link to the template of a view that a level spawns as its child (the piece, the pickups).
#include <string_view>

#include "assets/links/ViewLink.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual::views {

class LevelChildLink : public vantor::core::ViewLink {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Views.LevelChildLink";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<LevelChildLink>& record);

    using ViewLink::ViewLink;
    LevelChildLink() = default;
};

}  // namespace qorvane::hypercasual::views
