#pragma once
// Links to the skin data assets (each a data-asset link read through its asset class). Equality is
// by address path, as for every link.
#include <memory>
#include <string_view>

#include "assets/links/LinkToScriptable.h"
#include "meta/skins/Skin.h"
#include "meta/skins/SkinCollection.h"
#include "meta/skins/SkinLinkFwd.h"
#include "meta/skins/SkinOwner.h"

namespace qorvane::shareddata::skins {

// To a Skin.
class SkinLink : public vantor::core::LinkToScriptable<Skin> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.Skins.SkinLink";
    static constexpr std::string_view kModuleName = "Qorvane.SharedData";
    using LinkToScriptable::LinkToScriptable;
    SkinLink() = default;
};

// To a SkinOwner.
class SkinOwnerLink : public vantor::core::LinkToScriptable<SkinOwner> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.Skins.SkinOwnerLink";
    static constexpr std::string_view kModuleName = "Qorvane.SharedData";
    using LinkToScriptable::LinkToScriptable;
    SkinOwnerLink() = default;
};

// To a SkinCollection.
class SkinCollectionLink : public vantor::core::LinkToScriptable<SkinCollection> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SharedData.Skins.SkinCollectionLink";
    static constexpr std::string_view kModuleName = "Qorvane.SharedData";
    using LinkToScriptable::LinkToScriptable;
    SkinCollectionLink() = default;
};

}  // namespace qorvane::shareddata::skins
