#pragma once
// The game's skin view: the skin's colour (which the piece gives the tiles), its idle animation and
// the visible model that turns towards each swipe.
#include "meta/skins/BaseSkinView.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"

#include "game/puzzle/PlayerIdleBehaviour.h"
#include "platform/json/RecordBuilderFwd.h"

namespace tessary::core {

class SkinView : public qorvane::skinmanager::BaseSkinView {
public:
    static constexpr std::string_view kTypeName = "Tessary.Core.SkinView";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<SkinView>& record);

    platform::Color tessary = platform::Color::white();
    platform::Ref<PlayerIdleBehaviour> idleBehaviour;
    platform::Ref<platform::Transform> model;

    platform::Color Tessary() const { return tessary; }
    PlayerIdleBehaviour* IdleBehaviour() const { return idleBehaviour.Get(); }
    platform::Transform* Model() const { return model.Get(); }
};

}  // namespace tessary::core
