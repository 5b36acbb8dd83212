#pragma once
// The windows module: owns every window instance, one stack per layer, the queue of show and hide
// work, the animated batches, the top bar, the back key, chained windows, the fade transition and
// tooltips.
//
// Frame behaviour (LateUpdate, after the frame's updates, like a routine resuming):
//   1. running batches and the transition take one step (only those started in an earlier frame:
//      the start call already took the first step, using the last completed frame's real step);
//   2. the back key, when it went down in this frame, closes the active window;
//   3. at most one queued action runs, and only while no batch animates.
// Batches and the transition advance on real (unscaled) time.
//
// A hook or event handler that throws inside a batch is not caught here (the frame loop logs it),
// but the batch record is cleared on the way out so the queue keeps working.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kernel/modules/BehaviourModule.h"
#include "kernel/app/IScreenTransition.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/AppearAnimationHandler.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/RootCanvas.h"

namespace platform::ui {
class CanvasGroup;
class RectTransform;
}  // namespace platform::ui

namespace vantor::core {

class WindowsManager : public BehaviourModule, public virtual IWindowsManager, public IScreenTransition {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::LateUpdate; }
    static constexpr std::string_view kTypeName = "Vantor.Core.Windows.WindowsManager";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<WindowsManager>& record);

    // Loads a window template by address; the asset cache by default. Tests and tools may replace it.
    using TemplateLoader = std::function<IPromisePtr<Window*>(const std::string& address)>;

    IPromisePtr<> GetInitPromise() override;
    void LateUpdate() override;

    // --- IWindowsManager core ---
    IPromisePtr<Window*> FetchWindow(const WindowRequestType& type, const WindowLink* link) override;
    void Show(Window* window) override;
    void Hide(Window* window) override;
    IPromisePtr<Window*> ShowChainedWindow(const WindowRequestType& type, const WindowLink* link,
                                           std::function<void(Window*)> onShow) override;
    IPromisePtr<> SetStackOfTypes(CanvasType type, std::vector<WindowRequestType> windows) override;
    IPromisePtr<IWindow*> Show(const WindowLink& link) override;
    void Hide(const WindowLink& link) override;
    using IWindowsManager::Hide;
    using IWindowsManager::SetStack;
    using IWindowsManager::Show;
    IPromisePtr<> SetStack(CanvasType type, const std::vector<WindowLink>& windows) override;
    IPromisePtr<> SetStack(const std::vector<IWindow*>& windows, CanvasType type) override;

    IWindow* GetBottomWindow(CanvasType type) const override;
    IWindow* GetTopWindow(CanvasType type) const override;
    std::vector<IWindow*> GetWindowStack(CanvasType type) const override;
    void HideTopFullScreenWindow(CanvasType type) override;
    void HideAll(CanvasType type) override;
    bool IsShowingAnimation() const override { return showBatch.running || hideBatch.running; }
    void SetTopBarShown(bool visible) override;
    ITopBar* GetTopBar() const override { return topBar; }
    IRootCanvas* GetRootCanvas(CanvasType type) override { return FindCanvas(type); }

    IPromisePtr<> MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) override;
    bool IsInTransition() const override { return isInTransition; }
    void ShowTooltip(const std::string& message, platform::Vector3 screenPoint, float duration,
                     std::optional<platform::Color> color = std::nullopt) override;

    WindowEvent& OnWindowShown() override { return onWindowShown; }
    WindowEvent& OnWindowWillBeShown() override { return onWindowWillBeShown; }
    WindowEvent& OnWindowHidden() override { return onWindowHidden; }
    WindowEvent& OnWindowWillBeHidden() override { return onWindowWillBeHidden; }
    WindowEvent& OnWindowJustEnabled() override { return onWindowJustEnabled; }

    void CloseActiveWindow() override;
    // The close request behind Window::HandleCloseButtonClick.
    void OnBackClick(Window* window);
    // Queues a hide of the window alone without touching the stack (no processing now).
    void HideSingle(Window* window);
    // Shows the layer's top group again, bottom first (shown windows run their hooks again).
    void ShowCurrentStack(CanvasType type);
    RootCanvas* FindCanvas(CanvasType type);
    // Creates and registers an instance of the template; the refusal text when none is created.
    std::optional<std::string> InstantiateWindow(Window* windowPrefab, const WindowLink* windowLink);

    int ChainedWindowCount() const { return static_cast<int>(currentChainedWindowQueue.size()); }
    int QueuedActionCount() const { return static_cast<int>(actionQueue.size()); }

    // Set on the manager's template.
    AppearAnimationHandler topBarAnimation;
    platform::Ref<platform::GameObject> topBarObject;
    platform::Ref<platform::ui::RectTransform> tooltipCanvas;
    platform::Ref<platform::ui::CanvasGroup> transitionPanel;
    std::string tooltip = "null";  // the tooltip view's address
    float transitionDuration = 0.25f;
    float animationDuration = 0.5f;
    TemplateLoader templateLoader;
    // The view factory tooltips come from; the App's when not set.
    class IViewFactory* viewFactory = nullptr;

private:
    // Fetches `count` windows (fetch(i) gives the i-th) and makes them the stack of `type`, in index
    // order, once all have arrived; the first failure rejects.
    IPromisePtr<> SetStackFromFetches(CanvasType type, size_t count, std::function<IPromisePtr<Window*>(size_t)> fetch);
    struct Batch {
        bool running = false;
        int64_t startFrame = 0;
        std::vector<Window*> windows;
        float elapsed = 0;
        float duration = 0;
    };
    struct Transition {
        enum class Phase { Idle, FadeIn, Hold, Wait, FadeOut } phase = Phase::Idle;
        int64_t startFrame = 0;
        float a = 0;
        float held = 0;
        IPromisePtr<> promiseToWait;
        PromisePtr<> promise;
        std::exception_ptr failure;
        std::function<void()> action;
    };

    std::vector<Window*>& Layer(CanvasType type) { return layers[static_cast<size_t>(type)]; }
    const std::vector<Window*>& Layer(CanvasType type) const { return layers[static_cast<size_t>(type)]; }
    void Enqueue(std::function<void()> action) { actionQueue.push_back(std::move(action)); }
    void ProcessActionQueue();
    void ShowSingle(Window* window);
    void ShowFullScreen(Window* window);
    void HidePopUp(Window* window);
    // Pops the pop-ups above the topmost full-screen window into `out` (top first); the index of
    // that window, or -1.
    int PopPopUps(std::vector<Window*>& stack, std::vector<Window*>& out);
    void StartShowAnimation(const std::vector<Window*>& windows) { StartBatch(true, windows); }
    void StartHideAnimation(const std::vector<Window*>& windows) { StartBatch(false, windows); }
    void StartBatch(bool show, const std::vector<Window*>& windows);
    void StepBatch(bool show, float dt);
    void AnimatePass(bool show, float t);
    void EndBatch(bool show);
    void ResetTopBarPos();
    void StepTransition(float dt);
    void FinishTransition();
    IPromisePtr<Window*> LoadTemplate(const std::string& address);
    IPromisePtr<Window*> LoadLinkTemplate(const WindowLink& link);
    IPromisePtr<Window*> Deliver(const WindowRequestType& type, Window* instance);

    std::array<std::vector<Window*>, kCanvasTypeCount> layers;
    std::unordered_map<std::type_index, Window*> singletonWindowInstances;
    std::unordered_map<std::string, Window*> windowInstances;  // by link path
    std::unordered_map<std::string, WindowLink> loadingLinks;  // one load promise per link
    std::vector<Window*> windowBuffer, windowShowBuffer;
    Batch showBatch, hideBatch;
    bool topBarShown = false, topBarHidden = false;
    ITopBar* topBar = nullptr;
    platform::Vector3 topBarStartPos;
    platform::Transform* topBarParent = nullptr;
    std::deque<std::function<void()>> actionQueue;
    std::vector<platform::Ref<RootCanvas>> canvases;
    WindowEvent onWindowShown, onWindowWillBeShown, onWindowHidden, onWindowWillBeHidden, onWindowJustEnabled;
    bool isInTransition = false;
    Transition transition;
    std::vector<PromisePtr<>> currentChainedWindowQueue;
};

}  // namespace vantor::core
