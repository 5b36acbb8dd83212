/*
 * Destroys a template's object tree, if still alive, when the asset is marked destroyed.
 */
#include "platform/assets/ObjectTemplate.h"

namespace platform {

void ObjectTemplate::OnMarkedDestroyed() {
    if (GameObject* r = root_.Get()) Object::Destroy(r);
}

}  // namespace platform
