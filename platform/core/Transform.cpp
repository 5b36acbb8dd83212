/*
 * Keeps the parent and child tree and turns local position, rotation and scale into world values.
 * Nothing is cached: world queries walk up the parents, so a change to a parent shows in its
 * children at the next read. An object sits in one owning list, its parent's children_ or its
 * scene's roots_, and SetParent moves it between them. Setters of world values convert back
 * through the parent and store local ones.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

namespace {
void NotifyChildrenChanged(Transform* t) {
    if (!t || t->destroyed() || !t->gameObject()) return;
    // Works on a copy because a callback may add or remove components; the shared pointers also
    // keep them allocated meanwhile.
    for (auto& c : std::vector<std::shared_ptr<Component>>(t->gameObject()->components()))
        CallGuarded([&] { c->OnTransformChildrenChanged(); });
}

// Divides axis by axis and takes the fallback where the divisor is 0: (6, 4, 2) by (2, 0, 1) with
// fallback (1, 1, 1) gives (3, 1, 2).
Vector3 SafeDivide(Vector3 a, Vector3 b, Vector3 fallback) {
    return {b.x != 0 ? a.x / b.x : fallback.x, b.y != 0 ? a.y / b.y : fallback.y,
            b.z != 0 ? a.z / b.z : fallback.z};
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return &children_[size_t(index)]->transform();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as a child of itself; SetParent relies on that to
    // refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Goes down one name per step, taking the first child that matches and is not destroyed, and never
// goes back to try a later one of the same name. Empty parts are skipped, so "a//b" equals "a/b",
// while "" and "/" give null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : current->children_)
            if (!child->destroyed() && child->name() == part) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    GameObject* self = gameObject();
    if (!self) return 0;
    if (parent_) {
        for (size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == self) return int(i);
        return 0;
    }
    Scene* scene = self->scene();
    if (!scene) return 0;
    auto roots = scene->GetRootGameObjects();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == self) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    if (!self || destroyed()) return;
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (Scene* scene = self->scene())
        list = &scene->roots_;
    if (!list || list->empty()) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == self; });
    if (it == list->end()) return;
    int from = int(it - list->begin());
    // The index is the final place. In [A, B, C, D], moving A to 2 erases it first, giving [B, C,
    // D], and the insert gives [B, C, A, D]; index 9 clamps to 3.
    int to = std::clamp(index, 0, int(list->size()) - 1);
    if (from == to) return;
    std::shared_ptr<GameObject> keep = *it;
    list->erase(it);
    list->insert(list->begin() + to, std::move(keep));
    NotifyChildrenChanged(parent_);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (!self || destroyed()) return;
    if (parent == parent_) return;
    if (parent) {
        if (parent->destroyed() || !parent->gameObject())
            throw InvalidOperationException("Cannot set a destroyed object as parent");
        if (&parent->gameObject()->world() != &self->world())
            throw InvalidOperationException("Cannot set a parent from another world");
        if (parent->IsChildOf(this))
            throw InvalidOperationException("Cannot make an object a child of itself or of one of its descendants");
    }

    // World values depend on parent_, so they must be read before the move.
    Vector3 worldPos{}, worldScale{};
    Quaternion worldRot;
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    Scene* scene = self->scene();
    Transform* oldParent = parent_;
    std::shared_ptr<GameObject> keep;
    auto& from = oldParent ? oldParent->children_ : scene->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == self; });
    if (it == from.end()) return;
    keep = *it;
    from.erase(it);

    if (parent) {
        parent->children_.push_back(std::move(keep));
        parent_ = parent;
        self->scene_ = nullptr;
    } else {
        scene->roots_.push_back(std::move(keep));
        parent_ = nullptr;
        self->scene_ = scene;
    }

    // Solves for local values that give the saved world ones: world scale 6 under a parent scale
    // of 2 becomes 3. On an axis where the parent scale is 0, the old local scale stays. Without
    // worldPositionStays the local values are kept and the object may move.
    if (worldPositionStays) {
        Quaternion parentRot = parent_ ? parent_->rotation() : Quaternion::identity();
        localRotation_ = parentRot == Quaternion::identity() ? worldRot : Quaternion::Inverse(parentRot) * worldRot;
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = parentScale == Vector3::one() ? worldScale : SafeDivide(worldScale, parentScale, localScale_);
        SetPosition(worldPos);
    }

    // Runs after the lists, parent_ and scene_ agree, so code called from here on sees the
    // finished tree.
    self->world().RefreshActive(*self);
    NotifyParentChanged();
    NotifyChildrenChanged(oldParent);
    NotifyChildrenChanged(parent_);
}

void Transform::NotifyParentChanged() {
    GameObject* self = gameObject();
    if (!self) return;
    // Gathers the components of the whole subtree before calling any, so callbacks may change the
    // tree; one destroyed by an earlier callback is skipped.
    std::vector<std::shared_ptr<Component>> all;
    self->Walk([&](GameObject& go) {
        all.insert(all.end(), go.components().begin(), go.components().end());
        return true;
    });
    for (auto& c : all)
        if (!c->destroyed()) CallGuarded([&] { c->OnTransformParentChanged(); });
}

void Transform::SetLocalPosition(Vector3 value) { localPosition_ = value; }
void Transform::SetLocalRotation(Quaternion value) { localRotation_ = value; }
void Transform::SetLocalScale(Vector3 value) { localScale_ = value; }
void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation) {
    localPosition_ = position;
    localRotation_ = rotation;
}

bool Transform::IsTranslationOnly() const {
    for (const Transform* t = this; t; t = t->parent_)
        if (!t->LocalIsTranslationOnly()) return false;
    return true;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Climbs through TransformPoint, which asks the parent for its own position: a root parent at
    // (10, 0, 0) without rotation or scaling turns local (1, 2, 0) into (11, 2, 0).
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 value) {
    if (!parent_)
        localPosition_ = value;
    else
        localPosition_ = parent_->InverseTransformPoint(value);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    Quaternion p = parent_->rotation();
    return p == Quaternion::identity() ? localRotation_ : p * localRotation_;
}

void Transform::SetRotation(Quaternion value) {
    if (!parent_) {
        localRotation_ = value;
        return;
    }
    Quaternion p = parent_->rotation();
    localRotation_ = p == Quaternion::identity() ? value : Quaternion::Inverse(p) * value;
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven
    // scale it is only an approximation.
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(Vector3 point) const {
    // With no rotation or scaling up to the root, adding the position is enough and no matrix is
    // built.
    if (IsTranslationOnly()) return position() + point;
    return localToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    if (IsTranslationOnly()) return point - position();
    return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformVector(Vector3 vector) const {
    if (IsTranslationOnly()) return vector;
    return localToWorldMatrix().MultiplyVector(vector);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A point at the transform's own position gives no direction, so the rotation is left as it
    // was.
    if (dir.SqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace platform
