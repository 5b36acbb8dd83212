#pragma once
// Base of every loaded asset (data assets, object templates, texts, pictures, clips).
//
// Assets are held by std::shared_ptr. The asset system counts the load handles of each address;
// when the last one is released the asset is marked destroyed (it stays allocated while anyone
// holds it, so "present and not destroyed" is a safe test: Asset::IsAlive).
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AssetSystem;

class Asset : public std::enable_shared_from_this<Asset> {
public:
    Asset() = default;
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The last piece of the address ("Configs/Boot" -> "Boot"), or what a creator set.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The address the asset was loaded from ("" for an asset that no catalog knows).
    const std::string& address() const { return address_; }

    // True once the last handle to it was released (or the asset system was shut down).
    virtual bool destroyed() const { return destroyed_; }
    static bool IsAlive(const Asset* asset) { return asset && !asset->destroyed(); }
    static bool IsAlive(const std::shared_ptr<const Asset>& asset) { return IsAlive(asset.get()); }

    // Kept loaded even when nothing refers to it (assets created at run time).
    bool keepLoaded() const { return keepLoaded_; }
    void SetKeepLoaded(bool value) { keepLoaded_ = value; }

protected:
    // What destruction frees beyond the flag (an object template destroys its objects).
    virtual void OnMarkedDestroyed() {}

private:
    friend class AssetSystem;
    void Bind(std::string address);
    void MarkDestroyed();

    std::string name_;
    std::string address_;
    // Addresses this asset holds a reference to (assets its fields name), given back with it.
    std::vector<std::string> dependencies_;
    bool destroyed_ = false;
    bool keepLoaded_ = false;
};

}  // namespace platform

// The codec of asset fields, for every translation unit that knows an asset type.
#include "platform/assets/AssetCodec.h"
