#pragma once
// An object template: a tree of scene objects with components, kept inactive out of every scene's
// view (under a hidden inactive holder in the persistent scene) so that its components never wake.
// Instantiate (platform/assets/Instantiate.h) copies it.
//
// Its components can be read as they are ("the component T on the template's root") but should not
// be changed. When the template is released its objects are destroyed (at the end of the frame)
// and the asset reads destroyed at once.
#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class ObjectTemplate : public Asset {
public:
    explicit ObjectTemplate(GameObject* root) : root_(root) {}

    // The template's root object; null once destroyed.
    GameObject* root() const { return root_.Get(); }
    // The component T on the root object (null when it has none).
    template <typename T>
    T* GetComponent() const {
        GameObject* r = root();
        return r ? r->GetComponent<T>() : nullptr;
    }

    bool destroyed() const override { return Asset::destroyed() || !root_; }

protected:
    void OnMarkedDestroyed() override;

private:
    Ref<GameObject> root_;
};

}  // namespace platform
