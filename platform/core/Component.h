#pragma once
// A component on a scene object. Components are held by std::shared_ptr; a holder outside the
// object keeps a destroyed component allocated, and it then reports destroyed().
//
// `enabled` lives on every component (the engine's Behaviour flag); the Transform is always enabled.
//
// Calls, in the engine's order (each one runs inside a catch-and-log boundary: an exception is
// written to the log at exception level and the caller goes on):
//   Awake       once, when the component is added to an object active in the hierarchy, or at the
//               object's first activation; also for disabled components.
//   OnEnable    whenever the component becomes active and enabled (right after Awake the first time).
//   Start       once, before the first Update of the component (at the start of the frame's
//               update step, for components active and enabled at that point).
//   FixedUpdate / Update / LateUpdate   per fixed step / per frame, while active and enabled.
//   OnDisable   whenever it stops being active and enabled (deactivation, disabling, destruction).
//   OnDestroy   once, when it is destroyed, if Awake ran.
//   OnApplicationPause(bool) / OnApplicationFocus(bool) / OnApplicationQuit()   to every component
//               that is active and enabled when the application event happens.
//   OnTransformParentChanged / OnTransformChildrenChanged   after hierarchy changes of its object.
//
// FramePhasesUsed() names the per-frame phases a class overrides; the world calls a component only
// in those (a component in none still gets Start and the application events).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FramePhase.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Null once the component was removed by destruction.
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    // Lookup helpers, the same as on the scene object.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    // The phases among FixedUpdate, Update and LateUpdate that this class overrides (all unless it
    // says otherwise). A class that overrides one of them lists it, one that overrides none says
    // FramePhase::None, and a subclass that overrides a phase its base leaves out lists the base's
    // phases and its own. Read once, when the component is added to an object.
    virtual FramePhase FramePhasesUsed() const { return FramePhase::All; }

protected:
    // Components that take part in the frame (Start, Update ...). The Transform does not.
    virtual bool ReceivesFrameCalls() const { return true; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not run since
    size_t frameSlot_ = size_t(-1);  // index in the world's frame list
    size_t phaseSlots_[3] = {size_t(-1), size_t(-1), size_t(-1)};  // indexes in its phase lists
};

}  // namespace platform

// The lookup templates need the scene object.
#include "platform/core/GameObject.h"
