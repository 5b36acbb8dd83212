#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy (parent and
// children in sibling order). Every scene object has exactly one, first among its components.
//
// Exactness: while every ancestor has the identity rotation and unit scale, the world position is
// the plain sum of the local positions from the root down (no matrix product), and setting the
// world position sets local = world - parentWorld; so positions on a 0.5 grid stay exact and can
// be compared with ==. Otherwise the engine's matrix forms are used.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace platform {

class GameObject;

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Moves this object under `parent` (null: a root of its scene), as the last child. With
    // worldPositionStays the world position, rotation and (as far as possible) scale are kept;
    // otherwise the local values are kept. Parenting under itself or a descendant is refused
    // (InvalidOperationException); so is parenting across worlds or under a destroyed object.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    // Null for an index out of range.
    Transform* GetChild(int index) const;
    // Index among its siblings (among the scene's roots for a root object).
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path of names "a/b/c" through children; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion value);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 value);
    Quaternion rotation() const;
    void SetRotation(Quaternion value);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The world scale as a vector (exact under unrotated ancestors; approximate with rotations).
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;
    // Rotation only (no scale), as the engine's TransformDirection.
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    // Scale and rotation, no translation.
    Vector3 TransformVector(Vector3 vector) const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Turns forward towards the target's position (world up by default).
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // True when this transform and every ancestor have identity rotation and unit scale.
    bool IsTranslationOnly() const;

protected:
    bool ReceivesFrameCalls() const override { return false; }

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    friend class SceneManager;
    // Own local transform is translation only.
    bool LocalIsTranslationOnly() const {
        return localRotation_ == Quaternion::identity() && localScale_ == Vector3::one();
    }
    void NotifyParentChanged();

    Transform* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
};

}  // namespace platform
