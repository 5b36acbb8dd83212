/*
 * Takes components through their life: registration, Awake and OnEnable, Start, the frame passes,
 * then OnDisable, OnDestroy and release. The frame lists hold raw pointers and each component
 * remembers its slots in them, so removal just nulls a slot and a pass can go on walking by index.
 * Closing the gaps and releasing destroyed objects wait for ProcessDestroyQueue or Shutdown,
 * outside a running pass. The flags awoken_, enabledCalled_ and started_ are set before their
 * callback runs, so a callback that re-enters this code doesn't trigger the same step twice.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
World* current = nullptr;

// The phases in the order of World::phases_.
constexpr FramePhase kPhases[3] = {FramePhase::FixedUpdate, FramePhase::Update, FramePhase::LateUpdate};
// Indexes shared by kPhases, World::phases_ and a component's phaseSlots_; the three must keep the
// same order.
constexpr size_t kFixed = 0, kUpdate = 1, kLate = 2;

// The object must already be owned by a shared_ptr, or shared_from_this throws.
std::shared_ptr<GameObject> SharedOf(GameObject& go) {
    return std::static_pointer_cast<GameObject>(go.shared_from_this());
}

// Parent before children: A with children B (child C) and D gives A, B, C, D. DestroyGameObject
// relies on this order and on the root being first.
void CollectTree(GameObject& go, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(SharedOf(go));
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectTree(*t.GetChild(i)->gameObject(), out);
}
}  // namespace

World::World() : scenes_(*this) {}

World::~World() {
    // Runs before the release, so if this world is current, OnDisable and OnDestroy still find it
    // through Current().
    Shutdown();
    ReleaseCurrent();
}

World* World::Current() { return current; }

World* World::MakeCurrent() {
    previous_ = current;
    current = this;
    return previous_;
}

void World::ReleaseCurrent() {
    // A world that has since been replaced as current must not clear its successor.
    if (current == this) current = nullptr;
}

// ---- life cycle -------------------------------------------------------------------------------

void World::OnComponentAdded(Component& c) {
    // Registration doesn't depend on the object being active; the passes test that each time they
    // reach the component.
    if (c.ReceivesFrameCalls()) {
        c.frameSlot_ = frame_.size();
        frame_.push_back(&c);
        const FramePhase used = c.FramePhasesUsed();
        // A component using Update and LateUpdate is appended to lists 1 and 2 and gets no slot in
        // list 0.
        for (size_t p = 0; p < phases_.size(); ++p) {
            if (!Includes(used, kPhases[p])) continue;
            c.phaseSlots_[p] = phases_[p].size();
            phases_[p].push_back(&c);
        }
        unstarted_.push_back(&c);
        ++frameCount_;
    }
    GameObject* go = c.gameObject_;
    // On an inactive object Awake is put off until RunActivation reaches the component.
    if (!go->activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        CallGuarded([&] { c.Awake(); });
    }
    // Awake needs only an active object, OnEnable also an enabled component. The conditions are
    // tested afresh here because Awake may have changed them.
    EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_ || !c.enabled_ || !c.awoken_ || c.destroyed_ || !c.gameObject_ ||
        !c.gameObject_->activeInHierarchy_)
        return;
    c.enabledCalled_ = true;
    CallGuarded([&] { c.OnEnable(); });
}

// Tests enabledCalled_ rather than enabled_, so each OnEnable is matched by one OnDisable whatever
// the reason for stopping.
void World::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    CallGuarded([&] { c.OnDisable(); });
}

void World::CollectActiveChanges(GameObject& go, bool parentActive,
                                 std::vector<std::shared_ptr<GameObject>>& changed) {
    bool active = parentActive && go.activeSelf_ && !go.destroyed_;
    // An unchanged object ends the descent, since its children's state derives from it. A child
    // with activeSelf_ false under a reactivated parent stays inactive, and its subtree is
    // skipped.
    if (active == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = active;
    changed.push_back(SharedOf(go));
    for (auto& child : go.transform().children_) CollectActiveChanges(*child, active, changed);
}

void World::RefreshActive(GameObject& go) {
    Transform* parent = go.transform().parent_;
    // A root counts as having an active parent.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    std::vector<std::shared_ptr<GameObject>> changed;
    CollectActiveChanges(go, parentActive, changed);
    if (changed.empty()) return;
    // The first entry is the object itself, and its descendants can only have changed in the same
    // direction, so it decides for the whole list.
    if (changed.front()->activeInHierarchy_)
        RunActivation(changed);
    else
        RunDeactivation(changed);
}

void World::RunActivation(const std::vector<std::shared_ptr<GameObject>>& objects) {
    for (auto& go : objects) {
        // The flags were set for the whole list beforehand, but a callback on an earlier object
        // may have switched this one off again.
        if (!go->activeInHierarchy_) continue;
        // A copy, because callbacks may add or remove components; its shared pointers also keep
        // them alive during the loop.
        auto components = go->components_;
        for (auto& c : components) {
            if (c->gameObject_ != go.get() || c->destroyed_) continue;
            if (!go->activeInHierarchy_) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                CallGuarded([&] { c->Awake(); });
            }
            EnableComponent(*c);
        }
    }
}

void World::RunDeactivation(const std::vector<std::shared_ptr<GameObject>>& objects) {
    for (auto& go : objects) {
        if (go->activeInHierarchy_) continue;
        auto components = go->components_;
        for (auto& c : components) {
            if (c->gameObject_ != go.get()) continue;
            if (go->activeInHierarchy_) break;
            DisableComponent(*c);
            // Done even when OnDisable did not run, so a disabled component's routines stop too.
            if (routineHost_) routineHost_->StopRoutinesOf(*c);
        }
    }
}

// ---- destruction ------------------------------------------------------------------------------

void World::RequestDestroy(Object& object) {
    if (object.destroyed_ || object.destroyPending_) return;
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        Log::Error("Can't destroy Transform component of '" + t->name() +
                   "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        return;
    }
    object.destroyPending_ = true;
    // A weak pointer: the request doesn't keep the object alive, and one released earlier is
    // skipped when the queue is processed.
    destroyQueue_.push_back(object.weak_from_this());
}

void World::DestroyNow(Object& object) {
    if (object.destroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (auto* t = dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy Transform component of '" + t->name() +
                       "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
            return;
        }
        DestroyComponent(*c);
    }
}

void World::DestroyGameObject(GameObject& go) {
    if (go.destroyed_) return;
    std::vector<std::shared_ptr<GameObject>> all;
    CollectTree(go, all);
    // Makes RequestDestroy ignore these objects if a callback below asks for their destruction
    // again.
    for (auto& o : all) o->destroyPending_ = true;

    // Everything leaves the frame first (OnDisable down the tree, routines stopped) ...
    for (auto& o : all) {
        bool wasActive = o->activeInHierarchy_;
        // Cleared before OnDisable, so EnableComponent refuses to turn a component back on
        // meanwhile.
        o->activeInHierarchy_ = false;
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
            if (c->gameObject_ != o.get()) continue;
            DisableComponent(*c);
            if (routineHost_ && (wasActive || c->awoken_)) routineHost_->StopRoutinesOf(*c);
        }
    }
    // ... then every component is destroyed, parents before children.
    for (auto& o : all) {
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_)) {
            if (c->gameObject_ != o.get() || c->destroyed_) continue;
            // OnDestroy is paired with Awake: a component that never awoke gets neither.
            if (c->awoken_) CallGuarded([&] { c->OnDestroy(); });
            c->destroyed_ = true;
            RemoveFromFrame(*c);
            // Repeated because OnDestroy may have started new routines.
            if (routineHost_) routineHost_->StopRoutinesOf(*c);
        }
    }
    for (auto& o : all) o->destroyed_ = true;

    // Detach the root from its parent or scene.
    Transform& t = go.transform();
    Transform* parent = t.parent_;
    std::shared_ptr<GameObject> keep = all.front();
    if (parent) {
        auto& list = parent->children_;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
        t.parent_ = nullptr;
    } else if (go.scene_) {
        auto& list = go.scene_->roots_;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    }
    go.scene_ = nullptr;
    // Components kept by outside holders no longer point into the released tree.
    for (auto& o : all)
        for (auto& c : o->components_) c->gameObject_ = nullptr;
    for (auto& o : all) graveyard_.push_back(o);
    // Sent after the detach, so the parent's child list no longer contains the object. A parent
    // that is itself destroyed is not told.
    if (parent && !parent->destroyed_ && parent->gameObject_)
        for (auto& c : std::vector<std::shared_ptr<Component>>(parent->gameObject_->components_))
            CallGuarded([&] { c->OnTransformChildrenChanged(); });
}

void World::DestroyComponent(Component& c) {
    if (c.destroyed_) return;
    GameObject* go = c.gameObject_;
    // Erasing the component from its object's list may drop the last other reference, and c is
    // still used afterwards.
    std::shared_ptr<Object> keep = c.shared_from_this();
    DisableComponent(c);
    if (routineHost_) routineHost_->StopRoutinesOf(c);
    if (c.awoken_) CallGuarded([&] { c.OnDestroy(); });
    c.destroyed_ = true;
    RemoveFromFrame(c);
    if (routineHost_) routineHost_->StopRoutinesOf(c);
    if (go) {
        auto& list = go->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }), list.end());
    }
    c.gameObject_ = nullptr;
    graveyard_.push_back(std::move(keep));
}

void World::ProcessDestroyQueue() {
    // Destruction calls may ask for more destruction; a bounded number of rounds keeps a
    // component that destroys and re-creates objects forever from hanging the frame.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        // Emptying the queue first lets callbacks add to it. If destroying A requests B, B goes in
        // the next round; requests left after 64 rounds wait for the next call.
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& weak : batch)
            if (auto o = weak.lock(); o && !o->destroyed_) DestroyNow(*o);
    }
    CompactFrameList();
    // When called from inside a pass, destroyed objects stay in the graveyard until a later call
    // at depth zero.
    if (passDepth_ == 0) {
        // Nothing may point at a component once it is released.
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->destroyed_; }),
                         unstarted_.end());
        // Moved to a local, so a destructor that reaches graveyard_ doesn't touch the vector being
        // cleared.
        auto released = std::move(graveyard_);
        graveyard_.clear();
        released.clear();
    }
}

// Comparing the slot's content with the component makes a second call, or one for an unregistered
// component, do nothing.
void World::RemoveFromFrame(Component& c) {
    if (c.frameSlot_ < frame_.size() && frame_[c.frameSlot_] == &c) {
        frame_[c.frameSlot_] = nullptr;
        frameDirty_ = true;
        --frameCount_;
    }
    // The largest size_t fails the bounds test above on later calls.
    c.frameSlot_ = size_t(-1);
    for (size_t p = 0; p < phases_.size(); ++p) {
        size_t& slot = c.phaseSlots_[p];
        if (slot < phases_[p].size() && phases_[p][slot] == &c) phases_[p][slot] = nullptr;
        slot = size_t(-1);
    }
}

void World::CompactFrameList() {
    // Moving entries during a pass would make its index skip or repeat components.
    if (!frameDirty_ || passDepth_ > 0) return;
    size_t out = 0;
    // [A, null, B, null, C] becomes [A, B, C]: B's slot goes from 2 to 1 and C's from 4 to 2, with
    // the order kept.
    for (size_t i = 0; i < frame_.size(); ++i) {
        Component* c = frame_[i];
        if (!c) continue;
        c->frameSlot_ = out;
        frame_[out++] = c;
    }
    frame_.resize(out);
    for (size_t p = 0; p < phases_.size(); ++p) {
        std::vector<Component*>& list = phases_[p];
        size_t kept = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->phaseSlots_[p] = kept;
            list[kept++] = c;
        }
        list.resize(kept);
    }
    frameDirty_ = false;
}

// Leaves out nulled slots but counts disabled and inactive components; a value that isn't exactly
// one of the three phases gives 0.
size_t World::phaseComponentCount(FramePhase phase) const {
    for (size_t p = 0; p < phases_.size(); ++p)
        if (phase == kPhases[p])
            return size_t(
                std::count_if(phases_[p].begin(), phases_[p].end(), [](Component* c) { return c != nullptr; }));
    return 0;
}

// ---- frame passes -----------------------------------------------------------------------------

template <typename Fn>
void World::ForEachIn(std::vector<Component*>& list, Fn&& fn) {
    ++passDepth_;
    // Indexes, not iterators: components added during the pass grow the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Read afresh at each step, since an earlier callback may have nulled the slot or made the
        // vector reallocate.
        Component* c = list[i];
        if (c && c->enabled_ && c->gameObject_ && c->gameObject_->activeInHierarchy_ && !c->destroyed_) fn(*c);
    }
    --passDepth_;
}

void World::ProcessOperations() { scenes_.Process(); }

void World::RunFixedUpdates() {
    ForEachIn(phases_[kFixed], [](Component& c) {
        // Fixed updates precede RunStarts in the frame, so a component's first FixedUpdate comes
        // in a frame after its Start.
        if (c.started_) CallGuarded([&] { c.FixedUpdate(); });
    });
}

void World::RunStarts() {
    if (unstarted_.empty()) return;
    ++passDepth_;
    std::vector<Component*> waiting;
    const size_t n = unstarted_.size();
    // With [A, B disabled, C], if A's Start adds D, then A and C start and the list becomes [B,
    // D].
    for (size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || c->destroyed_) continue;
        if (c->enabled_ && c->gameObject_ && c->gameObject_->activeInHierarchy_) {
            c->started_ = true;
            CallGuarded([&] { c->Start(); });
        } else {
            waiting.push_back(c);  // inactive or disabled: starts when it first runs
        }
    }
    // Components added during this pass start in the next one.
    waiting.insert(waiting.end(), unstarted_.begin() + std::ptrdiff_t(n), unstarted_.end());
    unstarted_ = std::move(waiting);
    --passDepth_;
}

void World::RunUpdates() {
    ForEachIn(phases_[kUpdate], [](Component& c) {
        // A component enabled after RunStarts passed it is skipped here, so Update doesn't come
        // before Start.
        if (c.started_) CallGuarded([&] { c.Update(); });
    });
}

void World::RunLateUpdates() {
    ForEachIn(phases_[kLate], [](Component& c) {
        if (c.started_) CallGuarded([&] { c.LateUpdate(); });
    });
}

// Unlike the phase passes, the application events don't test started_, so one may arrive before
// Start.
void World::BroadcastApplicationPause(bool paused) {
    ForEachFrameComponent([&](Component& c) { CallGuarded([&] { c.OnApplicationPause(paused); }); });
}

void World::BroadcastApplicationFocus(bool focused) {
    ForEachFrameComponent([&](Component& c) { CallGuarded([&] { c.OnApplicationFocus(focused); }); });
}

void World::BroadcastApplicationQuit() {
    ForEachFrameComponent([](Component& c) { CallGuarded([&] { c.OnApplicationQuit(); }); });
}

void World::Shutdown() {
    // Stops a callback that calls Shutdown from starting a nested one.
    if (shuttingDown_) return;
    shuttingDown_ = true;
    // Callbacks may create new roots, so the scenes are searched again, up to 16 times.
    for (int round = 0; round < 16; ++round) {
        // Collected first, because DestroyGameObject erases from the roots_ list being read.
        std::vector<std::shared_ptr<GameObject>> roots;
        for (Scene* s : scenes_.loadedScenes())
            for (auto& r : s->roots_) roots.push_back(r);
        if (roots.empty()) break;
        for (auto& r : roots) DestroyGameObject(*r);
    }
    destroyQueue_.clear();
    // CompactFrameList returns early at any other depth.
    passDepth_ = 0;
    CompactFrameList();
    // These raw pointers must go before the release below frees their components.
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Component* c) { return c->destroyed_; }),
                     unstarted_.end());
    auto released = std::move(graveyard_);
    graveyard_.clear();
    released.clear();
    shuttingDown_ = false;
}

}  // namespace platform
