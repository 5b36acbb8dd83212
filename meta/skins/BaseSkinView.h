#pragma once
// The visual view of a skin: a pooled view that a skin's `view` template carries on its root. Skin
// owners show the view of their equipped skin; a game derives its own skin view from BaseSkinView.
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "ui/pools/View.h"

namespace qorvane::skinmanager {

// Marker of skin views. Only pooled views (IView and IPooled through View) carry it; it adds nothing.
class ISkinView {
public:
    virtual ~ISkinView() = default;
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.ISkinView";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
};

class BaseSkinView : public vantor::core::View, public ISkinView {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SkinManager.BaseSkinView";
    static constexpr std::string_view kModuleName = "Qorvane.SkinManager";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<BaseSkinView>& record);
};

}  // namespace qorvane::skinmanager
