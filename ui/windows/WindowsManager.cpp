/*
 * Creates windows from templates, keeps a stack of them for each canvas layer and shows or hides
 * them in animated batches. Requests by type or link go through FetchWindow, which reuses an
 * instance or loads its template. Stack changes are queued and begin only when no batch is
 * running; a batch takes its first step as it starts and LateUpdate carries out the rest. Chained
 * windows wait for the previous one's hide, and a transition runs its own fade beside the batches.
 * GetInitPromise comes first, as it gathers the canvases and prepares the top bar.
 */
#include "ui/windows/WindowsManager.h"

#include <algorithm>
#include <utility>

#include "assets/cache/AssetCache.h"
#include "assets/links/ViewLink.h"
#include "assets/views/IViewFactory.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "ui/windows/FadingTooltip.h"
#include "kernel/app/App.h"
#include "ui/pools/AppLookups.h"
#include "platform/assets/Instantiate.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/FrameTime.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace vantor::core {

namespace {

using platform::ui::RectTransform;

// The request type for calls that name only a link: its test accepts every Window, and it has no
// singleton address to load from.
WindowRequestType AnyWindow() {
    return WindowRequestType{typeid(Window), "Window", std::nullopt, [](Window&) { return true; }};
}

std::exception_ptr CastError(const std::string& from, const std::string& to) {
    return std::make_exception_ptr(
        platform::InvalidCastException("Trying to cast window of type " + from + " to type " + to));
}

// Keeps a batch record honest when a hook throws: the record is cleared on the way out.
// The frame a routine started now belongs to: the running frame, or the next one between frames.
int64_t StartingFrame() {
    // With the counter at 12, work started inside a frame is stamped 12 and LateUpdate leaves it
    // alone until frame 13. Started between frames it is stamped 11, so the next LateUpdate steps
    // it even if the counter still reads 12.
    platform::Runtime* runtime = platform::Runtime::Current();
    const int64_t count = platform::Time::frameCount();
    return runtime && !runtime->time().inFrame() ? count - 1 : count;
}

// Resets the running flag when an exception leaves the scope, since a flag left set would make
// ProcessActionQueue hold back every later action. A normal exit leaves the flag as it is.
struct ClearOnThrow {
    bool& running;
    bool armed = true;
    ~ClearOnThrow() {
        if (armed && std::uncaught_exceptions() > 0) running = false;
    }
};

}  // namespace

// --- initialisation -----------------------------------------------------------------------------

IPromisePtr<> WindowsManager::GetInitPromise() {
    canvases.clear();
    for (RootCanvas* canvas : gameObject()->GetComponentsInChildren<RootCanvas>(false)) {
        canvases.emplace_back(canvas);
        canvas->ApplySafeArea();
    }
    for (auto& stack : layers) stack.clear();
    if (platform::GameObject* barObject = topBarObject.Get()) {
        if (ITopBar* bar = barObject->GetComponent<ITopBar>()) {
            topBar = bar;
            // Init comes before the rect is read, because TopBar fills its LayoutRect there. The
            // position and parent recorded next are what ResetTopBarPos restores.
            bar->Init();
            platform::Transform& barTransform = bar->LayoutRect() ? *bar->LayoutRect() : barObject->transform();
            topBarStartPos = barTransform.localPosition();
            topBarParent = barTransform.parent();
            bar->SetIsShown(false);
        }
    }
    // These warm-up instances are created without a link, so each is filed under its class as a
    // singleton.
    for (Window* prefab : AssetCache::GetPrefabs<Window>())
        if (prefab->WarmUpInstance()) InstantiateWindow(prefab, nullptr);
    return Promise<>::Resolved();
}

RootCanvas* WindowsManager::FindCanvas(CanvasType type) {
    // The first live canvas of the type wins. Without one, a canvas is built under the manager and
    // remembered, so the next call finds it instead of building another.
    for (auto& canvas : canvases)
        if (RootCanvas* root = canvas.Get(); root && root->Type() == type) return root;
    platform::GameObject* object =
        platform::GameObject::Create<RectTransform>(CanvasTypeName(type) + "s", &transform());
    object->AddComponent<platform::ui::Canvas>();
    object->AddComponent<platform::ui::CanvasScaler>();
    object->AddComponent<platform::ui::GraphicRaycaster>();
    auto* root = object->AddComponent<RootCanvas>();
    root->SetType(type);
    canvases.emplace_back(root);
    platform::Log::Warning(platform::Format("Canvas root of type {0} not found. Creating default one", CanvasTypeName(type)));
    object->transform().SetLocalPosition({0, 0, 0});
    return root;
}

// Creates, places and hides one instance, then files it under its link or, without a link, under
// its class. A taken key gives a refusal message, success gives nullopt. The singleton check
// covers link requests too, so a class that already has a singleton instance is refused through a
// link, while several links may each hold an instance of the same class.
std::optional<std::string> WindowsManager::InstantiateWindow(Window* windowPrefab, const WindowLink* windowLink) {
    const std::string templateName = windowPrefab->gameObject() ? windowPrefab->gameObject()->name() : "";
    const std::string className = windowPrefab->ClassName();
    if (windowLink && windowInstances.count(windowLink->Path)) {
        std::string refusal = "Ignoring window " + templateName + " of type " + className +
                              ". Already created window with link: " + windowLink->Path + "!";
        platform::Log::Error(refusal);
        return refusal;
    }
    if (singletonWindowInstances.count(std::type_index(typeid(*windowPrefab)))) {
        std::string refusal = "Ignoring window " + templateName + " of type " + className +
                              ". There can only be one singleton window type at a time!";
        platform::Log::Error(refusal);
        return refusal;
    }
    RootCanvas* canvas = FindCanvas(windowPrefab->canvasType);
    RectTransform* parent = canvas->LayoutRect();
    Window* window = platform::Instantiate(static_cast<const Window*>(windowPrefab), parent);
    window->gameObject()->SetName(templateName);
    // Place the clone first, so the position it returns to on every show is its place here.
    platform::Transform& placed = window->transform();
    placed.SetLocalScale({1, 1, 1});
    placed.SetLocalRotation(platform::Quaternion::identity());
    auto* rect = dynamic_cast<RectTransform*>(&placed);
    auto* templateRect = dynamic_cast<RectTransform*>(&windowPrefab->transform());
    if (rect && templateRect) {
        rect->SetAnchoredPosition(templateRect->anchoredPosition());
        rect->SetSizeDelta(templateRect->sizeDelta());
        // Anchors from (0,0) to (1,1) with a zero size delta make the rect exactly as large as its
        // parent, whatever size the template had.
        if (window->isFullScreen) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetAnchoredPosition({0, 0});
            rect->SetSizeDelta({0, 0});
        }
    }
    window->Init(this);
    // A new window starts inactive and not shown, as ShowSingle ignores windows that count as
    // shown.
    window->SetHidden();
    if (windowLink) windowInstances[windowLink->Path] = window;
    else singletonWindowInstances[std::type_index(typeid(*window))] = window;
    platform::Ref<Window> alive(window);
    AppLookups::WaitForState(AppState::ModulesInitialized, [alive] {
        if (Window* w = alive.Get()) w->WarmUp();
    });
    return std::nullopt;
}

// --- fetching -----------------------------------------------------------------------------------

IPromisePtr<Window*> WindowsManager::LoadTemplate(const std::string& address) {
    // When set, templateLoader stands in for the asset cache, here and in LoadLinkTemplate.
    if (templateLoader) return templateLoader(address);
    return AssetCache::LoadPrefab<Window>(address);
}

IPromisePtr<Window*> WindowsManager::LoadLinkTemplate(const WindowLink& link) {
    if (templateLoader) {
        // The loader is given a bare path, so an empty link is rejected before it is asked.
        if (link.IsEmpty())
            return Promise<Window*>::Rejected(
                std::make_exception_ptr(platform::NotFoundException("Link doesn't have any value")));
        return templateLoader(link.Path);
    }
    // The link object stays in the map and try_emplace leaves an existing entry untouched, so
    // repeated requests for a path call Load on the same object.
    auto [entry, added] = loadingLinks.try_emplace(link.Path, link);
    return entry->second.Load();
}

IPromisePtr<Window*> WindowsManager::Deliver(const WindowRequestType& type, Window* instance) {
    // An instance of another class gives a rejection, not a null window: a link that holds a
    // ShopWindow fails a request for a MapWindow.
    if (type.isInstance(*instance)) return Promise<Window*>::Resolved(instance);
    return Promise<Window*>::Rejected(CastError(instance->ClassName(), type.className));
}

// Finds or creates the instance for a link or, when link is null, for the requested class. Two
// requests may be loading the same template at once: the first to finish creates the instance, and
// the second is refused by InstantiateWindow but then finds that instance in the map and resolves
// with it.
IPromisePtr<Window*> WindowsManager::FetchWindow(const WindowRequestType& type, const WindowLink* link) {
    if (link) {
        if (auto found = windowInstances.find(link->Path); found != windowInstances.end())
            return Deliver(type, found->second);
        auto result = Promise<Window*>::Create();
        // The path and the link are copied because the caller's link may be gone by the time the
        // template arrives.
        const std::string path = link->Path;
        LoadLinkTemplate(*link)
            ->Done([this, result, type, linkCopy = *link](Window* prefab) {
                std::optional<std::string> refusal;
                // An exception from cloning or from the window's Init becomes a rejection, so the
                // caller still gets an answer.
                try {
                    refusal = InstantiateWindow(prefab, &linkCopy);
                } catch (...) {
                    result->Reject(std::current_exception());
                    return;
                }
                // Fetch again once; a refused instance settles the request instead of looping.
                if (auto found = windowInstances.find(linkCopy.Path); found != windowInstances.end()) {
                    Deliver(type, found->second)
                        ->Done([result](Window* w) { result->Resolve(w); })
                        .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
                    return;
                }
                result->Reject(std::make_exception_ptr(platform::InvalidOperationException(
                    refusal.value_or("No window was created for link: " + linkCopy.Path))));
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }
    // The lookup is by exact class, so an instance of a class derived from the requested one is
    // not found here.
    if (auto found = singletonWindowInstances.find(type.type); found != singletonWindowInstances.end())
        return Deliver(type, found->second);
    auto result = Promise<Window*>::Create();
    // A type without an address yields a load that is already rejected, so it ends in the same
    // Catch below as a load that fails.
    IPromisePtr<Window*> load =
        type.singletonAddress ? LoadTemplate(*type.singletonAddress)
                              : Promise<Window*>::Rejected(std::make_exception_ptr(platform::InvalidOperationException(
                                    "Cannot load prefab of type " + type.className +
                                    " as a singleton. [AddrSingleton] attribute is missing!")));
    load->Done([this, result, type](Window* prefab) {
            std::optional<std::string> refusal;
            try {
                refusal = InstantiateWindow(prefab, nullptr);
            } catch (...) {
                result->Reject(std::current_exception());
                return;
            }
            if (auto found = singletonWindowInstances.find(type.type); found != singletonWindowInstances.end()) {
                Deliver(type, found->second)
                    ->Done([result](Window* w) { result->Resolve(w); })
                    .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
                return;
            }
            // The template's window is of another class (or was refused): settle, do not reload.
            if (refusal) result->Reject(std::make_exception_ptr(platform::InvalidOperationException(*refusal)));
            else result->Reject(CastError(prefab->ClassName(), type.className));
        })
        .Catch([result, type](const std::exception_ptr& e) {
            platform::Log::Error("<b>Cannot load singleton Window of type " + type.className +
                                 ". Add [AddrSingleton] attribute to it in order to load it using its type.</b>");
            result->Reject(e);
        });
    return result;
}

// The promise resolves once the window has been handed to Show. That can be before it is visible,
// as the queued action may have to wait for a running batch.
IPromisePtr<IWindow*> WindowsManager::Show(const WindowLink& link) {
    auto result = Promise<IWindow*>::Create();
    FetchWindow(AnyWindow(), &link)
        ->Done([this, result](Window* window) {
            Show(window);
            result->Resolve(window);
        })
        .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

// This goes through FetchWindow as well, so a link without an instance loads and creates the
// window, which then simply stays hidden.
void WindowsManager::Hide(const WindowLink& link) {
    FetchWindow(AnyWindow(), &link)->Done([this](Window* window) { Hide(window); });
}

// --- the queue and the layer operations -----------------------------------------------------------

void WindowsManager::ProcessActionQueue() {
    // At most one action runs per call. It may start batches, and the actions behind it wait for
    // those to end; LateUpdate calls this again every frame.
    if (showBatch.running || hideBatch.running) return;
    if (actionQueue.empty()) return;
    // Taken off the queue before it runs, so an action that leads back into this method cannot
    // start itself a second time.
    std::function<void()> action = std::move(actionQueue.front());
    actionQueue.pop_front();
    action();
}

void WindowsManager::Show(Window* window) {
    if (!window) {
        platform::Log::Error("Cannot show window! Argument is null");
        return;
    }
    // Whether the window is already shown is checked when the action runs, not here, because
    // actions queued earlier may still change that.
    if (window->isFullScreen) Enqueue([this, window] { ShowFullScreen(window); });
    else Enqueue([this, window] { ShowSingle(window); });
    ProcessActionQueue();
}

void WindowsManager::ShowSingle(Window* window) {
    if (window->IsShown()) return;
    Layer(window->canvasType).push_back(window);
    windowShowBuffer.assign(1, window);
    StartShowAnimation(windowShowBuffer);
}

// Moves the pop-ups above the topmost full-screen window from the stack to the end of out, topmost
// first, and returns that window's index, or -1 when there is none. With [Main, PopA, PopB], out
// receives PopB and PopA, the stack keeps [Main] and the result is 0.
int WindowsManager::PopPopUps(std::vector<Window*>& stack, std::vector<Window*>& out) {
    while (!stack.empty() && !stack.back()->isFullScreen) {
        out.push_back(stack.back());
        stack.pop_back();
    }
    return stack.empty() ? -1 : static_cast<int>(stack.size()) - 1;
}

void WindowsManager::ShowFullScreen(Window* window) {
    if (window->IsShown()) return;
    std::vector<Window*>& stack = Layer(window->canvasType);
    windowBuffer.clear();
    // The full-screen window being covered is hidden along with its pop-ups but, unlike them,
    // stays in the stack, so closing the new window can bring it back. With [Main, Pop], showing
    // Map hides Pop and Main and leaves [Main, Map].
    if (PopPopUps(stack, windowBuffer) >= 0) windowBuffer.push_back(stack.back());
    StartHideAnimation(windowBuffer);
    ShowSingle(window);
}

void WindowsManager::Hide(Window* window) {
    if (!window) return;
    if (window->isFullScreen) {
        if (!window->IsShown()) return;
        const std::vector<Window*>& stack = Layer(window->canvasType);
        // Only the topmost full-screen window of a layer can be hidden: the search stops at the
        // first one from the top and ignores the request if that is a different window.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (!(*it)->isFullScreen) continue;
            if (*it == window) HideTopFullScreenWindow(window->canvasType);
            return;
        }
        return;
    }
    HidePopUp(window);
}

void WindowsManager::HideTopFullScreenWindow(CanvasType type) {
    // The layer is read when the action runs, so whichever full-screen window is on top by then is
    // removed. With [Main, Map, Pop] it hides Pop and Map, then shows Main again.
    Enqueue([this, type] {
        std::vector<Window*>& stack = Layer(type);
        windowBuffer.clear();
        // A layer without a full-screen window just loses its pop-ups; there is nothing underneath
        // to bring back.
        if (PopPopUps(stack, windowBuffer) < 0) {
            StartHideAnimation(windowBuffer);
            return;
        }
        windowBuffer.push_back(stack.back());
        stack.pop_back();
        StartHideAnimation(windowBuffer);
        if (stack.empty()) return;
        windowShowBuffer.clear();
        // Gathers the window underneath together with any pop-ups stacked on it, as SetStack can
        // leave some there. They come off topmost first, so the reversal restores stack order
        // before they are pushed back and shown.
        if (PopPopUps(stack, windowShowBuffer) >= 0) {
            windowShowBuffer.push_back(stack.back());
            stack.pop_back();
        }
        std::reverse(windowShowBuffer.begin(), windowShowBuffer.end());
        for (Window* w : windowShowBuffer) stack.push_back(w);
        StartShowAnimation(windowShowBuffer);
    });
    ProcessActionQueue();
}

// This only queues. OnBackClick calls ProcessActionQueue right after it, while a plain Hide leaves
// the action to a later call, such as the one that ends LateUpdate.
void WindowsManager::HidePopUp(Window* window) {
    Enqueue([this, window] {
        if (!window->IsShown()) return;
        windowBuffer.assign(1, window);
        StartHideAnimation(windowBuffer);
        std::vector<Window*>& stack = Layer(window->canvasType);
        auto it = std::find(stack.rbegin(), stack.rend(), window);
        // base() of a reverse iterator points one past its element, so the iterator is advanced
        // first. In [A, B, C] with B found, it.base() is C and std::next(it).base() is B.
        if (it != stack.rend()) stack.erase(std::next(it).base());
    });
}

void WindowsManager::HideAll(CanvasType type) {
    Enqueue([this, type] {
        std::vector<Window*>& stack = Layer(type);
        windowBuffer.clear();
        // Covered full-screen windows are in the stack but already hidden, so they stay out of the
        // batch even though the stack is cleared of them too.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            if ((*it)->IsShown()) windowBuffer.push_back(*it);
        stack.clear();
        StartHideAnimation(windowBuffer);
    });
    ProcessActionQueue();
}

void WindowsManager::HideSingle(Window* window) {
    if (!window) return;
    // Unlike HidePopUp, this neither checks that the window is shown nor takes it out of its
    // layer's stack.
    Enqueue([this, window] {
        windowBuffer.assign(1, window);
        StartHideAnimation(windowBuffer);
    });
}

void WindowsManager::ShowCurrentStack(CanvasType type) {
    std::vector<Window*>& stack = Layer(type);
    if (stack.empty()) return;
    windowShowBuffer.clear();
    // Collects what should be visible: the topmost full-screen window and whatever lies above it.
    // For [Main, PopA, Map, PopB] that is Map and PopB, shown in that order; a stack without a
    // full-screen window is shown whole.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        windowShowBuffer.push_back(*it);
        if ((*it)->isFullScreen) break;
    }
    std::reverse(windowShowBuffer.begin(), windowShowBuffer.end());
    StartShowAnimation(windowShowBuffer);
}

IWindow* WindowsManager::GetBottomWindow(CanvasType type) const {
    const auto& stack = Layer(type);
    return stack.empty() ? nullptr : stack.front();
}

IWindow* WindowsManager::GetTopWindow(CanvasType type) const {
    const auto& stack = Layer(type);
    return stack.empty() ? nullptr : stack.back();
}

std::vector<IWindow*> WindowsManager::GetWindowStack(CanvasType type) const {
    const auto& stack = Layer(type);
    // Topmost window first, the reverse of the order in which the stack is stored.
    return std::vector<IWindow*>(stack.rbegin(), stack.rend());
}

void WindowsManager::SetTopBarShown(bool visible) {
    if (topBar) topBar->SetIsShown(visible);
}

void WindowsManager::ResetTopBarPos() {
    if (!topBar) return;
    RectTransform* rect = topBar->LayoutRect();
    if (!rect) return;
    // The parent is set before the position, because the recorded position is local to that
    // parent.
    rect->SetParent(topBarParent, false);
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalPosition(topBarStartPos);
}

// --- batches ------------------------------------------------------------------------------------

void WindowsManager::StartBatch(bool show, const std::vector<Window*>& windows) {
    // Leaving before the record is touched means an empty batch neither holds up the queue nor
    // clears the top bar flags of the other batch.
    if (windows.empty()) return;
    Batch& batch = show ? showBatch : hideBatch;
    // Set before the hooks run, so a Show or Hide called from one of them stays queued until this
    // batch has ended.
    batch.running = true;
    ClearOnThrow guard{batch.running};
    batch.startFrame = StartingFrame();
    // A copy is kept because the callers reuse their buffers for later actions.
    batch.windows = windows;
    topBarShown = false;
    topBarHidden = false;
    bool decided = false;
    for (Window* window : batch.windows) {
        // Windows being hidden stay active until EndBatch, so that their animation can play.
        if (!show) {
            onWindowWillBeHidden.Raise(window);
            window->OnStartHiding();
            continue;
        }
        // Subscribers hear of the window before it is activated; OnStartShowing then runs on an
        // active object at its resting position.
        onWindowWillBeShown.Raise(window);
        window->SetShown();
        window->OnStartShowing();
        // The first full-screen window whose wish differs from the bar's state decides for the
        // whole batch. Showing takes effect now, so the bar is there to be animated; hiding is
        // only noted and carried out in EndBatch, after the animation.
        if (window->isFullScreen && !decided && topBar) {
            if (window->ShowTopBar() && !topBar->IsShown()) {
                topBar->SetIsShown(true);
                topBarShown = true;
                decided = true;
            } else if (!window->ShowTopBar() && topBar->IsShown()) {
                topBarHidden = true;
                decided = true;
            }
        }
        onWindowJustEnabled.Raise(window);
    }
    batch.elapsed = 0;
    batch.duration = animationDuration;
    // From here on the guard inside StepBatch covers the batch.
    guard.armed = false;
    StepBatch(show, platform::Time::unscaledDeltaTime());
}

void WindowsManager::StepBatch(bool show, float dt) {
    Batch& batch = show ? showBatch : hideBatch;
    if (!batch.running) return;
    ClearOnThrow guard{batch.running};
    // With a duration of 1 and steps of 0.4, the passes get 0, 0.4 and 0.8. The third brings
    // elapsed to 1.2, so EndBatch follows in the same step with a final pass at 1. A duration of 0
    // goes straight to EndBatch.
    if (batch.elapsed < batch.duration) {
        AnimatePass(show, batch.elapsed / batch.duration);
        batch.elapsed += dt;
        if (!(batch.elapsed > batch.duration)) return;
    }
    EndBatch(show);
}

void WindowsManager::AnimatePass(bool show, float t) {
    if (topBarAnimation.HasValue()) {
        if (IAppearAnimationHandler* bar = topBarAnimation.Value()) {
            if (topBarShown) bar->ProcessShowing(t);
            if (topBarHidden) bar->ProcessHiding(t);
        }
    }
    for (Window* window : (show ? showBatch : hideBatch).windows) {
        if (IAppearAnimationHandler* animation = window->Animation()) {
            if (show) animation->ProcessShowing(t);
            else animation->ProcessHiding(t);
        }
    }
}

void WindowsManager::EndBatch(bool show) {
    Batch& batch = show ? showBatch : hideBatch;
    // The passes made by StepBatch stay below 1, so the end pose is applied here, before windows
    // are deactivated.
    AnimatePass(show, 1);
    for (Window* window : batch.windows) {
        if (show) {
            window->transform().SetAsLastSibling();
            window->OnShown();
            onWindowShown.Raise(window);
            // Clearing the flag makes this happen once per batch, at its first window: the bar's
            // animation is over, so it goes back to its recorded place.
            if (topBarShown) {
                topBarShown = false;
                ResetTopBarPos();
            }
            if (topBarHidden) {
                topBarHidden = false;
                SetTopBarShown(false);
                ResetTopBarPos();
            }
        } else {
            // SetHidden goes first, so OnHidden and the subscribers see the window already
            // inactive.
            window->SetHidden();
            window->OnHidden();
            onWindowHidden.Raise(window);
        }
    }
    // Cleared last, so whatever the hooks above requested stays queued until the batch is
    // completely over.
    batch.running = false;
}

// --- frame step and back key ----------------------------------------------------------------------

void WindowsManager::LateUpdate() {
    const int64_t frame = platform::Time::frameCount();
    const float dt = platform::Time::unscaledDeltaTime();
    // The batch that started earlier is stepped first. When both started in the same frame, as
    // when one full-screen window replaces another, the hide batch goes first.
    const bool hideFirst = hideBatch.running && (!showBatch.running || hideBatch.startFrame <= showBatch.startFrame);
    auto step = [&](bool show) {
        Batch& batch = show ? showBatch : hideBatch;
        // StartBatch has already taken the first step, so a batch is not stepped again in the
        // frame it began.
        if (batch.running && batch.startFrame < frame) StepBatch(show, dt);
    };
    step(!hideFirst);
    step(hideFirst);
    if (transition.phase != Transition::Phase::Idle && transition.startFrame < frame) StepTransition(dt);
    if (platform::InputSystem::Main().backKeyDown()) CloseActiveWindow();
    // Runs last, so actions queued by the hooks or the back key above can start in this same frame
    // once the batches have ended.
    ProcessActionQueue();
}

void WindowsManager::CloseActiveWindow() {
    // Only the top window of each layer is considered, in the array's order. One that cannot be
    // closed is passed over in favour of the next layer, not of the window below it.
    for (auto& stack : layers) {
        if (stack.empty()) continue;
        Window* top = stack.back();
        if (!top->CanBeClosed()) continue;
        top->HandleCloseButtonClick();
        return;
    }
}

void WindowsManager::OnBackClick(Window* window) {
    // A click that arrives while IsShowingAnimation holds is dropped rather than queued, so
    // repeated clicks do not pile up closings.
    if (!window || IsShowingAnimation()) return;
    if (window->isFullScreen) {
        HideTopFullScreenWindow(window->canvasType);
        return;
    }
    HidePopUp(window);
    ProcessActionQueue();
}

// --- chained windows and stacks -------------------------------------------------------------------

IPromisePtr<Window*> WindowsManager::ShowChainedWindow(const WindowRequestType& type, const WindowLink* link,
                                                       std::function<void(Window*)> onShow) {
    auto result = Promise<Window*>::Create();
    // Stands for this request's turn in the chain. It resolves when the window is hidden or the
    // request fails, and that starts the next turn, so three chained requests show their windows
    // one after another.
    auto entry = Promise<>::Create();
    std::optional<WindowLink> linkCopy;
    if (link) linkCopy = *link;
    auto finish = [this, entry] {
        // The entry leaves the queue before it resolves, so a request made from the callbacks does
        // not line up behind a finished turn.
        auto it = std::find(currentChainedWindowQueue.begin(), currentChainedWindowQueue.end(), entry);
        if (it != currentChainedWindowQueue.end()) currentChainedWindowQueue.erase(it);
        entry->Resolve();
    };
    auto turn = [this, result, type, linkCopy, onShow = std::move(onShow), finish] {
        FetchWindow(type, linkCopy ? &*linkCopy : nullptr)
            ->Done([this, result, onShow, finish](Window* window) {
                // onShow runs before Show, so it can hand the window its arguments before
                // OnStartShowing reads them.
                if (onShow) onShow(window);
                Show(window);
                result->Resolve(window);
                window->HidePromise()->Done(finish);
            })
            .Catch([result, finish](const std::exception_ptr& e) {
                // A failed request gives up its turn, so the next one does not wait for ever.
                result->Reject(e);
                finish();
            });
    };
    // Read before the new entry is pushed; otherwise the request would find itself at the back and
    // wait for itself.
    PromisePtr<> previous = currentChainedWindowQueue.empty() ? nullptr : currentChainedWindowQueue.back();
    currentChainedWindowQueue.push_back(entry);
    if (!previous) turn();
    else previous->Done(turn);
    return result;
}

IPromisePtr<> WindowsManager::SetStack(const std::vector<IWindow*>& windows, CanvasType type) {
    auto result = Promise<>::Create();
    // Entries that are null or not a Window are left out, so the stack may end up shorter than the
    // list given.
    std::vector<Window*> list;
    for (IWindow* w : windows)
        if (auto* window = dynamic_cast<Window*>(w)) list.push_back(window);
    Enqueue([this, result, type, list] {
        // Replaces the layer's stack as a whole and starts no hide for the windows it held.
        Layer(type) = list;
        ShowCurrentStack(type);
        // Resolves once showing has begun, without waiting for the batch to end.
        result->Resolve();
    });
    ProcessActionQueue();
    return result;
}

namespace {

// Collects fetches into their places and settles once: all fetched, or the first failure.
struct StackFetch {
    std::vector<Window*> windows;
    size_t remaining = 0;
    bool failed = false;
};

}  // namespace

// Serves the stacks given by type and by link. The fetches all begin when the queued action runs,
// and the stack is replaced in one go after the last window arrives.
IPromisePtr<> WindowsManager::SetStackFromFetches(CanvasType type, size_t count,
                                                  std::function<IPromisePtr<Window*>(size_t)> fetch) {
    auto result = Promise<>::Create();
    Enqueue([this, result, type, count, fetch = std::move(fetch)] {
        // Shared between the callbacks, which may run long after this action has returned.
        auto state = std::make_shared<StackFetch>();
        state->windows.resize(count);
        state->remaining = count;
        auto apply = [this, result, type, state] {
            Layer(type) = state->windows;
            ShowCurrentStack(type);
            result->Resolve();
        };
        // Without fetches no callback would ever count down to zero, so the empty stack is applied
        // directly.
        if (count == 0) {
            apply();
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            // Each window takes its place in the array's order, whichever template loads first.
            fetch(i)
                ->Done([state, i, apply](Window* window) {
                    state->windows[i] = window;
                    if (--state->remaining == 0 && !state->failed) apply();
                })
                .Catch([state, result](const std::exception_ptr& e) {
                    // A failed fetch does not lower remaining, so the count cannot reach zero and
                    // the old stack stays. Only the first failure rejects the promise.
                    if (state->failed) return;
                    state->failed = true;
                    result->Reject(e);
                });
        }
    });
    ProcessActionQueue();
    return result;
}

IPromisePtr<> WindowsManager::SetStackOfTypes(CanvasType type, std::vector<WindowRequestType> windows) {
    const size_t count = windows.size();
    // The lambda owns the list, because the queued action may run after the caller's own has gone.
    return SetStackFromFetches(type, count, [this, windows = std::move(windows)](size_t i) {
        return FetchWindow(windows[i], nullptr);
    });
}

IPromisePtr<> WindowsManager::SetStack(CanvasType type, const std::vector<WindowLink>& links) {
    return SetStackFromFetches(type, links.size(), [this, links](size_t i) { return FetchWindow(AnyWindow(), &links[i]); });
}

// --- transition -----------------------------------------------------------------------------------

IPromisePtr<> WindowsManager::MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) {
    auto result = Promise<>::Create();
    // One transition runs at a time; a second request is rejected and its action never runs.
    if (isInTransition) {
        result->Reject(std::make_exception_ptr(platform::InvalidOperationException("Already in transition!")));
        return result;
    }
    transition = Transition{};
    transition.promise = result;
    transition.promiseToWait = std::move(promiseToWait);
    transition.action = std::move(action);
    transition.startFrame = StartingFrame();
    transition.phase = Transition::Phase::FadeIn;
    isInTransition = true;
    if (platform::ui::CanvasGroup* panel = transitionPanel.Get()) {
        panel->gameObject()->SetActive(true);
        panel->SetAlpha(0);
    }
    // The starting frame's share of the fade is counted here, as LateUpdate does not step a
    // transition in the frame it began.
    transition.a = platform::Time::unscaledDeltaTime() / transitionDuration;
    return result;
}

// Fades the panel in, runs the action under full cover, holds for transitionDuration, waits for
// promiseToWait and fades out. With a duration of 1 and steps of 0.4, alpha goes 0.4, 0.8 and 1,
// the last being the step that runs the action; on the way out it goes 1, 0.6 and 0.2 before
// FinishTransition.
void WindowsManager::StepTransition(float dt) {
    platform::ui::CanvasGroup* panel = transitionPanel.Get();
    const float d = transitionDuration;
    switch (transition.phase) {
        case Transition::Phase::Idle: return;
        case Transition::Phase::FadeIn:
            if (transition.a < 1) {
                if (panel) panel->SetAlpha(transition.a);
                transition.a += dt / d;
                return;
            }
            if (panel) panel->SetAlpha(1);
            if (transition.action) {
                try {
                    transition.action();
                } catch (...) {
                    // The cover still goes away; the caller learns of the failure through the promise.
                    transition.failure = std::current_exception();
                    platform::Log::Exception(transition.failure);
                }
            }
            transition.held = 0;
            transition.phase = Transition::Phase::Hold;
            return;
        case Transition::Phase::Hold:
            transition.held += dt;
            if (transition.held < d) return;
            transition.phase = Transition::Phase::Wait;
            // Falling through lets the fade-out begin in this same step when there is nothing left
            // to wait for.
            [[fallthrough]];
        case Transition::Phase::Wait:
            // Only a pending promise keeps the cover up: a rejected one lets the fade-out begin
            // just as a resolved or null one does.
            if (transition.promiseToWait && transition.promiseToWait->CurrentState() == PromiseState::Pending) return;
            transition.phase = Transition::Phase::FadeOut;
            transition.a = 1;
            [[fallthrough]];
        case Transition::Phase::FadeOut:
            if (transition.a > 0) {
                if (panel) panel->SetAlpha(transition.a);
                transition.a -= dt / d;
                return;
            }
            FinishTransition();
            return;
    }
}

void WindowsManager::FinishTransition() {
    if (platform::ui::CanvasGroup* panel = transitionPanel.Get()) panel->gameObject()->SetActive(false);
    isInTransition = false;
    // The state is moved out and reset before the promise settles, so a callback can start another
    // transition at once without its state being overwritten.
    Transition done = std::move(transition);
    transition = Transition{};
    if (done.failure) done.promise->Reject(done.failure);
    else done.promise->Resolve();
}

// --- tooltips -------------------------------------------------------------------------------------

void WindowsManager::ShowTooltip(const std::string& message, platform::Vector3 screenPoint, float duration,
                                 std::optional<platform::Color> color) {
    if (!tooltipCanvas) {
        platform::Log::Error("Tooltip canvas is missing on WindowsManager");
        return;
    }
    // The text "null" counts as unset, just like an empty string.
    if (tooltip.empty() || tooltip == "null") {
        platform::Log::Error("No tooltip is specified in WindowsManager");
        return;
    }
    IViewFactory* views = viewFactory;
    if (!views)
        if (App* core = App::Core()) views = core->Views<IViewFactory>();
    if (!views) {
        platform::Log::Error("Cannot show a tooltip: the view factory is not ready");
        return;
    }
    // Held as a Ref because the view may arrive after the canvas is gone; the callback checks it
    // again before use.
    platform::Ref<platform::ui::RectTransform> parent = tooltipCanvas;
    const platform::Color shown = color.value_or(platform::Color(1, 1, 1, 1));
    views->CreateAsync<FadingTooltip>(std::make_shared<ViewLink>(tooltip), [=](FadingTooltip* view) {
        if (view && parent) view->Show({screenPoint.x, screenPoint.y}, parent.Get(), message, duration, shown);
    });
}

void WindowsManager::Describe(platform::json::RecordBuilder<WindowsManager>& record) {
    // Only settings and scene references are described; stacks, instances and queued actions are
    // built up at run time and are not saved.
    record.Base<BehaviourModule>()
        .Interface<IWindowsManager>()
        .Field("topBarAnimation", &WindowsManager::topBarAnimation)
        .Field("topBarObject", &WindowsManager::topBarObject)
        .Field("tooltipCanvas", &WindowsManager::tooltipCanvas)
        .Field("transitionPanel", &WindowsManager::transitionPanel)
        .Field("tooltip", &WindowsManager::tooltip)
        .Field("transitionDuration", &WindowsManager::transitionDuration)
        .Field("animationDuration", &WindowsManager::animationDuration);
}

}  // namespace vantor::core
