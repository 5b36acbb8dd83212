#pragma once
// The pooled environment view of the game shell: a plain view.
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "ui/pools/View.h"

namespace qorvane::hypercasual::views {

class SceneView : public vantor::core::View {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.Views.SceneView";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<SceneView>& record);
};

}  // namespace qorvane::hypercasual::views
