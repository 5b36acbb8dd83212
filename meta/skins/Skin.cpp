/*
 * Maps a skin asset to its saved fields and back, with the tint going through two local converters
 * that keep it as a plain array of numbers.
 */
#include "meta/skins/Skin.h"

#include "assets/links/LinkMarks.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::shareddata::skins {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::WriteContext;

void WriteColor(const platform::Color& c, Dom& out, WriteContext& ctx) {
    ctx.Write(std::vector<float>{c.r, c.g, c.b, c.a}, out);
}

// Assigns c only after each entry has passed its check, so a failed read leaves the caller's
// colour as it was.
bool ReadColor(platform::Color& c, const Dom& in, ReadContext& ctx) {
    if (!in.is_array() || in.size() < 3 || in.size() > 4) {
        ctx.Error("expected a colour [r, g, b, a]");
        return false;
    }
    // Alpha starts at 1, so a three-number array gives an opaque colour: [0.5, 0.2, 0] becomes
    // {0.5, 0.2, 0, 1}. The size check above keeps the index inside these four slots.
    float n[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number()) {
            ctx.Error("expected a colour [r, g, b, a]");
            return false;
        }
        n[i] = in[i].get<float>();
    }
    c = {n[0], n[1], n[2], n[3]};
    return true;
}

}  // namespace

void Skin::Describe(platform::json::RecordBuilder<Skin>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("icon", &Skin::icon)
        .Field("customSupplier", &Skin::customSupplier)
        .Field("isDefault", &Skin::isDefault)
        .Field("hideLockedSkin", &Skin::hideLockedSkin)
        .Field("lockedSkinColor", &Skin::lockedSkinColor, WriteColor, ReadColor)
        .Field("hidden", &Skin::hidden)
        .Field("preserveSkinIconAspectRatio", &Skin::preserveSkinIconAspectRatio)
        .Field("showSkinRevealWindowOnUnlock", &Skin::showSkinRevealWindowOnUnlock)
        .Field("view", &Skin::view);
}

}  // namespace qorvane::shareddata::skins
