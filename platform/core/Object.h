#pragma once
// Base of every engine object (scene objects and components).
//
// Life of an object: alive -> (Destroy called: "pending", still fully usable until the end of
// the frame) -> destroyed (after the frame's deferred destruction, or at once by DestroyImmediate).
// A destroyed object may stay allocated while something holds a shared_ptr to it; it then reports
// destroyed() and every Ref to it reads empty.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class World;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process, never 0.
    int32_t GetInstanceID() const { return instanceId_; }

    // A component's name is its scene object's name.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // True once the object has been destroyed (end of frame, or DestroyImmediate).
    bool destroyed() const { return destroyed_; }
    // True between Destroy() and the end-of-frame destruction; the object still works meanwhile.
    bool destroyPending() const { return destroyPending_; }

    // Marks the object for destruction at the end of the current frame. For a scene object its
    // children go with it; for a component only that component. Destroying a Transform is refused
    // (logged as an error). Null and already destroyed objects are ignored.
    static void Destroy(Object* object);
    // Destroys at once (tools and tests): the same calls as Destroy, inside this call.
    static void DestroyImmediate(Object* object);

    // Alive: not null and not destroyed (a pending object is still alive).
    static bool IsAlive(const Object* object) { return object && !object->destroyed_; }

protected:
    std::string name_;

private:
    friend class World;
    friend class GameObject;
    friend class Component;
    int32_t instanceId_;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

}  // namespace platform
