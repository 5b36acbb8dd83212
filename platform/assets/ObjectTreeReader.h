#pragma once
// Builds scene objects from the JSON tree of a template or scene document.
//
// Object node:
//     { "id": "board",                       optional; what references inside the document name
//       "name": "Board", "active": true, "tag": "Untagged", "layer": 0,     all optional
//       "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0, 1] (a quaternion x y z w) or
//                      "euler": [0, 90, 0], "scale": [1, 1, 1],
//                      "type": "Full.Name" and "fields": {...} for a registered derived transform },
//       "components": [ { "type": "Full.Name", "id": "mover", "enabled": true, "fields": { ... } } ],
//       "children": [ <object node>, ... ] }
//
// Component types are created through the type registry (declare `.Base<platform::Component>()` when
// registering a component type: creation then needs no run-time search of its bases): an unregistered name (or a type that is no
// component) fails the whole build with an InvalidOperationException naming the type. Field values
// are read through the field tables; a reference field holds {"$ref": "<id>"} naming an object or a
// component of the same document (see ReferenceCodec.h).
//
// Order: every object and component is made first (inactive, so nothing wakes), then the fields are
// read (so references can point forwards), then Activate sets each root's own active flag, which
// runs Awake and OnEnable down the tree in the engine's order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/Dom.h"
#include "platform/reflect/TypeRegistry.h"

namespace platform {

class Asset;
class GameObject;
class Transform;

class ObjectTreeReader {
public:
    ObjectTreeReader(const reflect::TypeRegistry& registry, std::string source);

    // Makes the object of `node` and its subtree under `parent` (null: a root of the target scene),
    // inactive for now. Throws InvalidOperationException for a malformed node.
    GameObject* AddRoot(const json::Dom& node, Transform* parent);
    // Reads every component's fields (references resolved inside the document).
    void ReadFields();
    // Gives each root its own active flag from the document.
    void Activate();

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Provides the assets that fields name by address ({"$asset": "..."}); without one such
    // references are reported and left empty.
    void SetAssetResolver(std::function<std::shared_ptr<Asset>(const std::string&)> resolver) {
        resolver_ = std::move(resolver);
    }

private:
    struct PendingFields {
        void* object;
        const reflect::TypeInfo* type;
        const json::Dom* fields;
        std::string where;
    };
    GameObject* Build(const json::Dom& node, Transform* parent, const std::string& where, int depth);
    std::string Where(const std::string& path) const;

    const reflect::TypeRegistry& registry_;
    std::string source_;
    std::vector<GameObject*> roots_;
    GameObject* building_ = nullptr;
    std::vector<bool> rootActive_;
    std::vector<std::pair<std::string, class Object*>> ids_;
    std::vector<PendingFields> pending_;
    std::function<std::shared_ptr<Asset>(const std::string&)> resolver_;
};

}  // namespace platform
