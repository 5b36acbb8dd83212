/*
 * Puts pictures on a toolkit image, either directly or from a link that may still be loading. Each
 * direct picture or started load takes a new request number, and a finished load applies its
 * picture only if its number is still current. A process-wide resolver turns loaded assets into
 * pictures.
 */
#include "ui/adapters/ImageWrapper.h"

#include "assets/links/SpriteLink.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilder.h"
#include "ui/adapters/PictureSprite.h"

namespace qorvane::utils::ui {

namespace {
ImageWrapper::PictureResolver& Resolver() {
    static ImageWrapper::PictureResolver resolver;
    return resolver;
}
}  // namespace

void ImageWrapper::SetPictureResolver(PictureResolver resolver) { Resolver() = std::move(resolver); }

std::shared_ptr<const platform::ui::Sprite> ImageWrapper::PictureOf(const std::shared_ptr<vantor::core::Sprite>& sprite) {
    if (!sprite) return nullptr;
    // An installed resolver replaces the default entirely: when it returns null, the carried
    // picture is not tried.
    if (Resolver()) return Resolver()(sprite);
    if (auto* carried = dynamic_cast<const PictureSprite*>(sprite.get())) return carried->picture;
    return nullptr;
}

void ImageWrapper::SetSprite(std::shared_ptr<const platform::ui::Sprite> picture) {
    ++latestRequest;
    platform::ui::Image::SetSprite(std::move(picture));
}

void ImageWrapper::SetSprite(const std::shared_ptr<vantor::core::SpriteLink>& sprite) {
    // Returning before the counter moves leaves an earlier pending load still current.
    if (!sprite || sprite->IsEmpty()) return;
    if (sprite->Loaded()) {
        SetSprite(PictureOf(sprite->Value()));
        return;
    }
    const unsigned request = ++latestRequest;
    // Hidden before the load starts, so a completion that ran immediately would still end with the
    // image enabled.
    SetEnabled(false);
    platform::Ref<ImageWrapper> self(this);
    sprite->Load()->Done([self, request](const std::shared_ptr<vantor::core::Sprite>& value) {
        ImageWrapper* image = self.Get();
        if (!image || image->latestRequest != request) return;
        image->SetEnabled(true);
        image->platform::ui::Image::SetSprite(PictureOf(value));
    });
}

void ImageWrapper::SetAlpha(float alpha) {
    platform::Color c = color();
    c.a = alpha;
    platform::ui::Image::SetColor(c);
}

void ImageWrapper::Describe(platform::json::RecordBuilder<ImageWrapper>& record) { record.Base<platform::ui::Image>(); }

}  // namespace qorvane::utils::ui
