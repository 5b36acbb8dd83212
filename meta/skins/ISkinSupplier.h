#pragma once
// How the player pays for a skin: one skin (a skin's own supplier) or a collection's random skin
// (called without a skin). A supplier only takes the payment and answers whether it succeeded; the
// caller then obtains the skin through the skin manager.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "assets/links/LinkToPrefab.h"
#include "assets/links/LinkToScriptable.h"
#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "kernel/promises/IPromise.h"
#include "meta/skins/SkinLinkFwd.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class ISkinSupplier {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.ISkinSupplier";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ISkinSupplier>& record);

    virtual ~ISkinSupplier() = default;
    // (done, target) of the payment for the skin.
    virtual std::pair<int, int> GetSupplyProgress(const ::qorvane::shareddata::skins::SkinLinkPtr& skin) = 0;
    // Takes the payment for one skin (none: a collection's random skin); true when paid.
    virtual vantor::core::IPromisePtr<bool> Supply(const ::qorvane::shareddata::skins::SkinLinkPtr& skinLink) = 0;
    // The payment is made in several steps.
    virtual bool IsIncremental() const = 0;
    // On false, `errorKey` is a localization key telling why.
    virtual bool IsAvailable(std::string& errorKey) = 0;
    virtual bool IsAvailable() = 0;
    virtual std::string GetDescription(const ::qorvane::shareddata::skins::SkinLinkPtr& skinLink) = 0;
    virtual std::string GetCommonDescription() = 0;
    virtual std::shared_ptr<vantor::core::SpriteLink> Icon() = 0;
    // The view template of the collection's supplier button.
    virtual std::shared_ptr<vantor::core::ViewLink> ButtonPrefab() = 0;
};

// To a supplier data asset.
class SkinSupplierLink : public vantor::core::LinkToScriptable<ISkinSupplier> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SkinSupplierLink";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    using LinkToScriptable::LinkToScriptable;
    SkinSupplierLink() = default;
};

// The view of a collection's supplier button in the skin selector, set up with its collection.
class ISkinSupplierView {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.ISkinSupplierView";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    virtual ~ISkinSupplierView() = default;
    virtual void Init(const ::qorvane::shareddata::skins::SkinCollectionLinkPtr& collection) = 0;
};

class SkinSupplierViewLink : public vantor::core::LinkToPrefab<ISkinSupplierView> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SkinSupplierViewLink";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    using LinkToPrefab::LinkToPrefab;
    SkinSupplierViewLink() = default;
};

}  // namespace qorvane::core
