/*
 * Draws a skin's icon into an image for the skin windows and registers both preview types. The
 * concrete preview takes the purchase state from its caller and does not ask the skin manager
 * itself.
 */
#include "meta/skins/SkinPreview.h"

#include "meta/skins/Skin.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::skinmanager {

void SkinPreview::Describe(platform::json::RecordBuilder<SkinPreview>& record) { record.Base<platform::Component>(); }

void IconSkinPreview::SetUp(const shareddata::skins::SkinLinkPtr& skin, bool purchased, bool /*equipped*/) {
    auto asset = skin && !skin->IsEmpty() ? skin->Value() : nullptr;
    // Without a loaded skin or an image the preview keeps what it showed before.
    if (!asset || !icon.HasValue()) return;
    vantor::core::IImage* image = icon.Value();
    if (!image) return;
    image->SetColor(purchased ? platform::Color::white() : asset->lockedSkinColor);
    // A skin without an icon changes the tint but leaves the previous sprite in place.
    if (asset->icon) image->SetSprite(asset->icon);
    image->SetPreserveAspect(asset->preserveSkinIconAspectRatio);
}

void IconSkinPreview::Describe(platform::json::RecordBuilder<IconSkinPreview>& record) {
    record.Base<SkinPreview>().Field("icon", &IconSkinPreview::icon);
}

}  // namespace qorvane::skinmanager
