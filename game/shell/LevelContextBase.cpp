/*
 * Runs a level through its steps and keeps the views spawned under it. Load finds the game, then
 * waits for the config and the HandleLoad hook, and then hands the level to its listeners; Begin,
 * Fail and Complete pass a hook's promise and an event to RunStep. Spawned views go through Adopt
 * and InitView into `children`, which Dispose empties. Callbacks that use the level hold a weak
 * reference to `alive` and test it first, since the level may be destroyed while they wait.
 */
#include "game/shell/LevelContextBase.h"

#include "assets/views/IViewFactory.h"
#include "game/shell/ILevelChild.h"
#include "game/shell/ILevelListener.h"
#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace qorvane::hypercasual::views {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::IView;
using vantor::core::Promise;

LevelContextBase::~LevelContextBase() { *alive = false; }

platform::GameObject* LevelContextBase::Root() const { return gameObject(); }

// The default hooks return a resolved promise, so a level overrides just the steps where it has
// work to wait for.
IPromisePtr<> LevelContextBase::HandleBegin() { return Promise<>::Resolved(); }
IPromisePtr<> LevelContextBase::HandleLoad() { return Promise<>::Resolved(); }
IPromisePtr<> LevelContextBase::HandleFailed() { return Promise<>::Resolved(); }
IPromisePtr<> LevelContextBase::HandleCompleted() { return Promise<>::Resolved(); }

// The hook has already been called by the time this runs, since its promise is the argument. The
// event is raised before the result resolves, so its subscribers hear of the step before the
// caller's continuation does.
IPromisePtr<> LevelContextBase::RunStep(IPromisePtr<> handled, platform::Event<>& raised) {
    auto result = Promise<>::Create();
    // An override that returns null becomes a rejection the caller can handle, not a null
    // dereference.
    if (!handled) {
        result->Reject(platform::MakeError<platform::NullReferenceException>("Level step returned no promise"));
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    handled->Done([this, weak, result, &raised] {
        // `raised` refers to an event inside this level, so it may be touched only after this
        // test.
        if (weak.expired()) return;
        raised.Raise();
        result->Resolve();
    });
    handled->Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

IPromisePtr<> LevelContextBase::Begin() { return RunStep(HandleBegin(), onBegun); }
IPromisePtr<> LevelContextBase::Fail() { return RunStep(HandleFailed(), onFailed); }
IPromisePtr<> LevelContextBase::Complete() { return RunStep(HandleCompleted(), onCompleted); }

IPromisePtr<> LevelContextBase::Load() {
    // Set before the config and the hooks run, so they and the listeners can use Game(); it stays
    // null when no game is found.
    game = ShellLookups::Game();
    auto result = Promise<>::Create();
    std::weak_ptr<bool> weak = alive;
    // LevelContext resolves this with a default config when the asset fails, so its HandleLoad can
    // count on Config() being set.
    LoadConfig()->Done([this, weak, result] {
        if (weak.expired()) return;
        auto handled = HandleLoad();
        handled->Done([this, weak, result] {
            if (weak.expired()) return;
            // Listeners are initialised before the event, so a subscriber to onLoaded finds them
            // ready.
            InitListeners();
            onLoaded.Raise();
            result->Resolve();
        });
        // A level whose own load fails reports it instead of staying pending.
        handled->Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    });
    return result;
}

void LevelContextBase::InitListeners() {
    platform::GameObject* root = gameObject();
    if (!root) return;
    const ILevelConfig* config = ConfigBase();
    for (ILevelListener* listener : root->GetComponentsInChildren<ILevelListener>(false)) {
        // Without a config the plain Init runs, which in a LevelListenerOf sets neither Config()
        // nor Context().
        if (config)
            listener->InitWithConfig(*this, config);
        else
            listener->Init(*this);
    }
}

IPromisePtr<> LevelContextBase::Dispose() {
    auto result = Promise<>::Create();
    // The event and the hook come while the children are still registered, so both can still reach
    // them through Children().
    onBeforeDispose.Raise();
    HandleDisposed();
    // Set before the children go back, so a SpawnViewNow called while they are being returned is
    // refused.
    disposed = true;
    // The list is emptied before the loop, so code run by ReturnToPool cannot change the vector
    // being walked.
    auto owned = std::move(children);
    children.clear();
    for (const platform::Ref<IView>& child : owned)
        if (IView* view = child.Get()) view->ReturnToPool();

    platform::GameObject* root = gameObject();
    // The result resolves even when the level is already gone by then, so whoever waits for the
    // disposal can go on.
    auto destroy = [root, weak = std::weak_ptr<bool>(alive), result] {
        if (!weak.expired() && root) platform::Object::Destroy(root);
        result->Resolve();
    };
    if (vantor::core::ITimer* timer = ShellLookups::Timer()) {
        timer->WaitForNextFrame()->Done(destroy);
    } else {
        // Without a timer there is no next frame to wait for, so the destruction is requested at
        // once.
        destroy();
    }
    return result;
}

// The raw pointers are for immediate use: a caller that keeps them loses the protection of the
// weak handles.
std::vector<IView*> LevelContextBase::Children() const {
    std::vector<IView*> living;
    living.reserve(children.size());
    for (const platform::Ref<IView>& child : children)
        if (IView* view = child.Get()) living.push_back(view);
    return living;
}

void LevelContextBase::RegisterView(IView& view, platform::Transform* container) { InitView(view, container); }

// A view without a root object is still recorded as a child, just not parented. OnChildAdded runs
// last, so an override sees the view in the list and in its place.
void LevelContextBase::InitView(IView& view, platform::Transform* container) {
    children.emplace_back(&view);
    if (platform::GameObject* viewRoot = view.GetRoot()) {
        platform::Transform* parent = container ? container : &gameObject()->transform();
        viewRoot->transform().SetParent(parent, false);
    }
    OnChildAdded(view);
}

// With `asChild`, a view that does not implement ILevelChild is still kept, but gets no Init. Init
// follows InitView, so the child is already parented when it receives the level.
void LevelContextBase::Adopt(IView& view, platform::Transform* container, bool asChild) {
    InitView(view, container);
    if (asChild) {
        if (auto* child = dynamic_cast<ILevelChild*>(&view)) child->Init(static_cast<ILevelContext&>(*this));
    }
}

// Accepts a null link: on a root named Forest it gives "Cannot Spawn Child on Forest: invalid
// link: null".
std::string LevelContextBase::SpawnFailure(const std::shared_ptr<vantor::core::ViewLink>& link) const {
    const platform::GameObject* root = gameObject();
    return "Cannot Spawn Child on " + (root ? root->name() : std::string()) +
           ": invalid link: " + (link ? std::string(link->GetPath()) : std::string("null"));
}

IView* LevelContextBase::SpawnViewNow(const std::shared_ptr<vantor::core::ViewLink>& link,
                                      platform::Transform* container, bool asChild) {
    vantor::core::IViewFactory* views = ShellLookups::Views();
    // A disposed level refuses at once here, while SpawnViewLater still starts the request and
    // decides when the view arrives.
    if (!views || !link || disposed) {
        platform::Log::Error(SpawnFailure(link));
        return nullptr;
    }
    IView* view = views->CreateView(link, asChild ? "ILevelChild" : "IView");
    if (!view) return nullptr;
    Adopt(*view, container, asChild);
    return view;
}

// The promise does not reject: a missing factory or link, a failed creation, a null view and a
// disposed level all yield null, so callers must test the pointer.
IPromisePtr<IView*> LevelContextBase::SpawnViewLater(const std::shared_ptr<vantor::core::ViewLink>& link,
                                                     platform::Transform* container, bool asChild) {
    auto result = Promise<IView*>::Create();
    vantor::core::IViewFactory* views = ShellLookups::Views();
    if (!views || !link) {
        platform::Log::Error(SpawnFailure(link));
        result->Resolve(nullptr);
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    // Built now because the error callback may run after the level is gone; that callback captures
    // the text and not `this`.
    const std::string failure = SpawnFailure(link);
    views->CreateViewAsync(
        link,
        [this, weak, result, container, asChild](IView* view) {
            if (!view) {
                result->Resolve(nullptr);
                return;
            }
            // The weak reference is tested first because `disposed` is a member and can be read
            // only while the level exists.
            if (weak.expired() || disposed) {
                // The level is gone or going: nothing may stay parented under it.
                view->ReturnToPool();
                result->Resolve(nullptr);
                return;
            }
            Adopt(*view, container, asChild);
            result->Resolve(view);
        },
        [result, failure](const std::exception_ptr&) {
            platform::Log::Error(failure);
            result->Resolve(nullptr);
        },
        asChild ? "ILevelChild" : "IView");
    return result;
}

}  // namespace qorvane::hypercasual::views
