#pragma once
// The UI toolkit's image as an IImage.
//
// SetSprite(link): nothing for an empty link; at once when the link's picture is loaded; otherwise
// the image is hidden while the link loads and shown with the picture when it arrives. Only the
// latest request may show its picture (a slower earlier load is dropped), and nothing is written
// once the image is gone.
#include <string_view>
#include <functional>
#include <memory>

#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Image.h"
#include "ui/adapters/IImage.h"

namespace vantor::core {
class Sprite;
}

namespace qorvane::utils::ui {

class ImageWrapper : public platform::ui::Image, public vantor::core::IImage {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.ImageWrapper";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ImageWrapper>& record);
    // How a loaded sprite asset becomes the picture an image draws (set by the drawing layer; by
    // default an asset that carries a picture, see PictureSprite).
    using PictureResolver =
        std::function<std::shared_ptr<const platform::ui::Sprite>(const std::shared_ptr<vantor::core::Sprite>&)>;
    static void SetPictureResolver(PictureResolver resolver);
    static std::shared_ptr<const platform::ui::Sprite> PictureOf(const std::shared_ptr<vantor::core::Sprite>& sprite);

    void SetSprite(const std::shared_ptr<vantor::core::SpriteLink>& sprite) override;
    void SetSprite(std::shared_ptr<const platform::ui::Sprite> picture) override;
    void SetAlpha(float alpha) override;
    void SetColor(platform::Color color) override { platform::ui::Image::SetColor(color); }
    bool PreserveAspect() const override { return preserveAspect(); }
    void SetPreserveAspect(bool value) override { platform::ui::Image::SetPreserveAspect(value); }

private:
    unsigned latestRequest = 0;
};

}  // namespace qorvane::utils::ui
