#pragma once
// A button that runs an asynchronous operation: a click while idle runs it and shows the loading
// group until its promise settles either way; clicks meanwhile do nothing.
#include <string_view>
#include <functional>
#include <memory>

#include "kernel/promises/IPromise.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/ui/Button.h"

namespace vantor::core {

class AsyncButton : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.AsyncButton";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AsyncButton>& record);
    using Operation = std::function<IPromisePtr<>()>;

    platform::Ref<platform::GameObject> loadingGroup;
    platform::Ref<platform::GameObject> mainGroup;

    // Stores the operation; a later call replaces it.
    void Init(Operation operation) { promise = std::move(operation); }
    platform::ui::Button* Button();
    bool Loading() const { return loading; }

    void Awake() override;
    void OnEnable() override;
    void OnClick();

private:
    void ShowGroups(bool busy);

    platform::Ref<platform::ui::Button> button;
    Operation promise;
    bool loading = false;
};

}  // namespace vantor::core
