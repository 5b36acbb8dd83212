#pragma once
// References between the objects of one template, scene or copied hierarchy.
//
// While a template or scene is read, or a hierarchy copied, one ReferenceScope is current on the
// thread. The Ref<T> codec (ReferenceCodec.h) writes a reference as {"$ref": "<id>"} when its target
// has a document id in the scope, as {"$copy": <n>} when it is the n-th object of a hierarchy being
// copied, as {"$ext": <n>} (an object outside the copied hierarchy, kept as it is) otherwise, and
// reads each form back as the object or component the scope maps it to. Without a current scope,
// references are neither written (null) nor read (an error).
//
// Asset references (std::shared_ptr fields of Asset types) are shared, never copied: inside a scope
// they are written as {"$held": <n>} (the n-th asset of the scope's table) and read back as the
// same asset; a document names an asset by address, {"$asset": "Configs/Boot"}, which the scope's
// asset resolver provides (the asset system loads it along with the template or scene).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Asset;
class Object;

class ReferenceScope {
public:
    ReferenceScope();
    ~ReferenceScope();
    ReferenceScope(const ReferenceScope&) = delete;
    ReferenceScope& operator=(const ReferenceScope&) = delete;

    static ReferenceScope* Current();

    // Writing: the id of an object of the hierarchy being written.
    void SetId(const Object* object, std::string id) { ids_[object] = std::move(id); }
    const std::string* IdOf(const Object* object) const {
        if (ids_.empty()) return nullptr;
        auto it = ids_.find(object);
        return it == ids_.end() ? nullptr : &it->second;
    }
    // Copying: `copy` stands for `source`; returns the index written for references to `source`.
    void Reserve(size_t objects) {
        copyIndex_.reserve(objects);
        copies_.reserve(objects);
    }
    size_t MapCopy(const Object* source, Object* copy) {
        auto [it, added] = copyIndex_.emplace(source, copies_.size());
        if (added) copies_.push_back(copy);
        else copies_[it->second] = copy;
        return it->second;
    }
    // The index of a copied object, or -1.
    long CopyIndexOf(const Object* source) const {
        if (copyIndex_.empty()) return -1;
        auto it = copyIndex_.find(source);
        return it == copyIndex_.end() ? -1 : long(it->second);
    }
    Object* Copy(size_t index) const { return index < copies_.size() ? copies_[index] : nullptr; }

    // An object outside the hierarchy: its index in the outside table (added when new).
    size_t ExternalIndex(Object* object);

    // Reading: what an id stands for (null when unknown), and an outside object by index.
    void SetTarget(std::string id, Object* object) { targets_[std::move(id)] = object; }
    Object* TargetOf(const std::string& id) const {
        auto it = targets_.find(id);
        return it == targets_.end() ? nullptr : it->second;
    }
    Object* External(size_t index) const { return index < externals_.size() ? externals_[index] : nullptr; }

    // Assets held by the values being copied, and the resolver of addresses in documents.
    size_t HoldAsset(std::shared_ptr<Asset> asset);
    std::shared_ptr<Asset> HeldAsset(size_t index) const {
        return index < heldAssets_.size() ? heldAssets_[index] : nullptr;
    }
    using AssetResolver = std::function<std::shared_ptr<Asset>(const std::string& address)>;
    void SetAssetResolver(AssetResolver resolver) { resolver_ = std::move(resolver); }
    const AssetResolver& assetResolver() const { return resolver_; }

private:
    std::unordered_map<const Object*, std::string> ids_;
    std::unordered_map<const Object*, size_t> copyIndex_;
    std::vector<Object*> copies_;
    std::unordered_map<std::string, Object*> targets_;
    std::vector<Object*> externals_;
    std::unordered_map<const Object*, size_t> externalIndex_;
    std::vector<std::shared_ptr<Asset>> heldAssets_;
    AssetResolver resolver_;
    ReferenceScope* previous_;
};

}  // namespace platform
