/*
 * Gives each kind of offer asset its own link type, so the compiler rejects a condition link where
 * a trigger link is expected. The classes add only type names and constructors to
 * LinkToScriptable.
 */
#pragma once
// Links to the time-limited offers' data assets: triggers, appear handlers and conditions.
#include <string_view>

#include "assets/links/LinkToScriptable.h"

namespace qorvane::core::shareddata::shop::offersystem {

// Declared, not included: OfferTrigger.h includes this header for its link members, so including
// it back would form a cycle.
class OfferTrigger;
class OfferAppearHandler;
class OfferConditionHandler;

class OfferTriggerLink : public vantor::core::LinkToScriptable<OfferTrigger> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferTriggerLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    // The using-declaration above does not inherit the base's default constructor; this one allows
    // a link to be made without arguments.
    OfferTriggerLink() = default;
};

class OfferAppearHandlerLink : public vantor::core::LinkToScriptable<OfferAppearHandler> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferAppearHandlerLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    OfferAppearHandlerLink() = default;
};

class OfferConditionHandlerLink : public vantor::core::LinkToScriptable<OfferConditionHandler> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferConditionHandlerLink";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    using LinkToScriptable::LinkToScriptable;
    OfferConditionHandlerLink() = default;
};

}  // namespace qorvane::core::shareddata::shop::offersystem
