#pragma once
// What a collision callback is told about the other side of a contact.
namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    // The other collider, and the body it belongs to (null without one).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace platform
