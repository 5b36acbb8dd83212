#pragma once
// The game's skin view: the skin's colour (which the piece gives the tiles), its idle animation and
// the visible model that turns towards each swipe.
#include "meta/skins/BaseSkinView.h"
#include "platform/math/Color.h"

namespace platform {
class Transform;
}

namespace tessary::core {

class PlayerIdleBehaviour;

class SkinView : public qorvane::skinmanager::BaseSkinView {
public:
    static constexpr std::string_view kTypeName = "Tessary.Core.SkinView";
    static constexpr std::string_view kModuleName = "Tessary";

    platform::Color tessary = platform::Color::white();
    PlayerIdleBehaviour* idleBehaviour = nullptr;
    platform::Transform* model = nullptr;

    platform::Color Tessary() const { return tessary; }
    PlayerIdleBehaviour* IdleBehaviour() const { return idleBehaviour; }
    platform::Transform* Model() const { return model; }
};

}  // namespace tessary::core
