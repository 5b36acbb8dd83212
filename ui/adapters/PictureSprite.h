#pragma once
// A sprite asset that carries the picture an image draws.
#include <memory>

#include "assets/links/EngineAssets.h"
#include "platform/ui/Sprite.h"

namespace qorvane::utils::ui {

class PictureSprite : public vantor::core::Sprite {
public:
    PictureSprite() = default;
    explicit PictureSprite(platform::ui::Sprite p) : picture(std::make_shared<const platform::ui::Sprite>(std::move(p))) {}
    std::shared_ptr<const platform::ui::Sprite> picture;
};

}  // namespace qorvane::utils::ui
