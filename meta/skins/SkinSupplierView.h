#pragma once
// The button of a collection's supplier in the skin selector (a pooled view made from the
// supplier's ButtonPrefab): the supplier's texts and icon, a cover while it is unavailable, and a
// click that pays for a random skin of the collection and then obtains it.
//
// A click when no random skin is left shows "no_skins_left" and takes no payment. Otherwise an
// unavailable supplier is explained by a red tooltip and still asked to supply (the ads wrapper
// loads an ad, a currency refuses by itself).
#include <string_view>

#include "meta/skins/ISkinSupplier.h"
#include "meta/skins/SkinLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "ui/adapters/GenericButton.h"
#include "ui/adapters/GenericImage.h"
#include "ui/adapters/GenericText.h"
#include "ui/pools/View.h"

#include <optional>
#include <string>

namespace qorvane::skinmanager {

class SkinSupplierView : public vantor::core::View, public core::ISkinSupplierView {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.SkinSupplierView";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";

    vantor::core::GenericText commonDescription;
    vantor::core::GenericText description;
    vantor::core::GenericImage icon;
    vantor::core::GenericButton actionButton;
    platform::Ref<platform::GameObject> unavailableCover;

    using View::Init;
    // Remembers the collection and shows its supplier; a collection without one hides the view.
    void Init(const shareddata::skins::SkinCollectionLinkPtr& collection) override;
    void OnClick();
    const shareddata::skins::SkinCollectionLinkPtr& Collection() const { return collection; }

    static void Describe(platform::json::RecordBuilder<SkinSupplierView>& record);

protected:
    void Awake() override;

private:
    std::shared_ptr<core::ISkinSupplier> Supplier() const;
    void Tooltip(const std::string& text, std::optional<platform::Color> color);

    shareddata::skins::SkinCollectionLinkPtr collection;
};

}  // namespace qorvane::skinmanager
