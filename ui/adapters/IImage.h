#pragma once
// An image as code drives it.
#include <memory>

#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

#include <string_view>

namespace vantor::core {

class SpriteLink;

class IImage {
public:
    static constexpr std::string_view kInterfaceName = "IImage";
    virtual ~IImage() = default;
    // Shows the linked picture: nothing for an empty link, at once when it is loaded, else the image
    // is hidden while the link loads and shown with the picture when it arrives.
    virtual void SetSprite(const std::shared_ptr<SpriteLink>& sprite) = 0;
    virtual void SetSprite(std::shared_ptr<const platform::ui::Sprite> picture) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetColor(platform::Color color) = 0;
    virtual bool PreserveAspect() const = 0;
    virtual void SetPreserveAspect(bool value) = 0;
};

}  // namespace vantor::core
