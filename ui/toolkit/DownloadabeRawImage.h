#pragma once
// A raw image that shows a texture delivered by a promise, with a turning loading icon while it
// waits. Without a promise, or when the promise rejects, it shows fallbackTexture. Only the latest
// SetUp counts: a texture of an earlier request that arrives later is dropped (rows of a list are
// rebound while their pictures still load), and so is one that arrives after the component is gone.
//
// A picture delivered as pixels (a download, INetworkManager::DownloadImage) is added to the current
// renderer's textures while it is shown and removed when another one replaces it or the component
// goes; without a renderer, or for an empty picture, the fallback shows.
#include <cstddef>
#include <memory>
#include <string_view>

#include "kernel/promises/IPromise.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Image.h"
#include "platform/json/RecordBuilderFwd.h"

namespace platform::gfx {
class TextureRegistry;
}
namespace platform::ui {
class RawImage;
}

namespace qorvane::utils::ui {

class DownloadabeRawImage : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::Update; }
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.DownloadabeRawImage";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<DownloadabeRawImage>& record);

    // Degrees per second of real time.
    static constexpr float kSpinSpeed = 360;

    // The raw image, found on its own object on first use and kept.
    platform::ui::RawImage* Image();
    void SetUp(vantor::core::IPromisePtr<platform::gfx::TextureId> promise);
    void SetUp(vantor::core::IPromisePtr<std::shared_ptr<platform::gfx::Image>> promise);
    // No promise: the fallback.
    void SetUp(std::nullptr_t) { SetUp(vantor::core::IPromisePtr<platform::gfx::TextureId>()); }
    void Update() override;
    void OnDestroy() override;

    platform::Ref<platform::Transform> loadingIcon;
    platform::gfx::TextureId fallbackTexture = platform::gfx::NoTexture;
    platform::Ref<platform::ui::RawImage> image;

private:
    void Show(platform::gfx::TextureId texture);
    void SetLoadingIconActive(bool active);
    void ReleaseOwnedTexture();
    unsigned latestRequest = 0;
    // The texture this component added for a delivered picture, and where.
    platform::gfx::TextureId ownedTexture = platform::gfx::NoTexture;
    platform::gfx::TextureRegistry* ownedRegistry = nullptr;
};

}  // namespace qorvane::utils::ui
