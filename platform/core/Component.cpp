/*
 * Forwards the component's identity and state queries to its scene object, and enable changes to
 * that object's world. While unattached, text queries give an empty string and tests give false,
 * but transform() throws because a reference cannot be null.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// Must outlive every caller, since name() and tag() return references to it.
const std::string kEmpty;
}

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    if (!gameObject_) throw NullReferenceException("The component is not attached to a scene object");
    return gameObject_->transform();
}

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : kEmpty; }

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : kEmpty; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value || !ReceivesFrameCalls()) return;  // the Transform is always enabled
    // Stored before the world is told, so isActiveAndEnabled() already sees the new value during
    // that call. An unattached component just keeps the flag.
    enabled_ = value;
    if (!gameObject_ || destroyed()) return;
    if (value)
        gameObject_->world().EnableComponent(*this);
    else
        gameObject_->world().DisableComponent(*this);
}

}  // namespace platform
