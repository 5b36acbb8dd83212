#pragma once
// Shows one skin in the skin windows. IconSkinPreview shows the skin's icon, tinted white when the
// skin is purchased and in its locked colour otherwise, keeping the icon's aspect ratio when the
// skin asks for it.
#include <string_view>

#include "meta/skins/SkinLinks.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericImage.h"

namespace qorvane::skinmanager {

class SkinPreview : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinPreview";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }

    virtual void SetUp(const shareddata::skins::SkinLinkPtr& skin, bool purchased, bool equipped) = 0;

    static void Describe(platform::json::RecordBuilder<SkinPreview>& record);
};

class IconSkinPreview : public SkinPreview {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.IconSkinPreview";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";

    vantor::core::GenericImage icon;

    void SetUp(const shareddata::skins::SkinLinkPtr& skin, bool purchased, bool equipped) override;

    static void Describe(platform::json::RecordBuilder<IconSkinPreview>& record);
};

}  // namespace qorvane::skinmanager
