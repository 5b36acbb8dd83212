/*
 * Shows a texture that arrives later, and owns that texture when it was made from delivered
 * pixels. The pixel form of SetUp is built on the texture form: it passes an inner promise to it,
 * then resolves that promise once the pixels are in the renderer's registry. Both paths end in
 * Show, with latestRequest deciding whether an answer still counts and ownedTexture with
 * ownedRegistry recording what has to be removed.
 */
#include "ui/toolkit/DownloadabeRawImage.h"

#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/json/RecordBuilder.h"
#include "platform/render/SceneRenderer.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RawImage.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::utils::ui {

platform::ui::RawImage* DownloadabeRawImage::Image() {
    if (!image) image.Reset(GetComponent<platform::ui::RawImage>());
    return image.Get();
}

void DownloadabeRawImage::SetUp(vantor::core::IPromisePtr<platform::gfx::TextureId> promise) {
    // Advanced even when there is no promise, so a pending earlier request cannot replace the
    // fallback.
    const unsigned request = ++latestRequest;
    if (!promise) {
        Show(fallbackTexture);
        return;
    }
    SetLoadingIconActive(true);
    // Hides the previous picture while the new one loads; Show enables the image again.
    if (platform::ui::RawImage* raw = Image()) raw->SetEnabled(false);
    platform::Ref<DownloadabeRawImage> self(this);
    promise->Done([self, request](const platform::gfx::TextureId& texture) {
        DownloadabeRawImage* target = self.Get();
        if (target && request == target->latestRequest) target->Show(texture);
    });
    promise->Catch([self, request](const std::exception_ptr&) {
        DownloadabeRawImage* target = self.Get();
        if (target && request == target->latestRequest) target->Show(target->fallbackTexture);
    });
}

void DownloadabeRawImage::SetUp(vantor::core::IPromisePtr<std::shared_ptr<platform::gfx::Image>> promise) {
    if (!promise) {
        SetUp(vantor::core::IPromisePtr<platform::gfx::TextureId>());
        return;
    }
    auto texture = vantor::core::Promise<platform::gfx::TextureId>::Create();
    // This call has to come before latestRequest is read, since it is what advances the number. It
    // also attaches the handlers that display the texture or the fallback.
    SetUp(texture);
    const unsigned request = latestRequest;
    platform::Ref<DownloadabeRawImage> self(this);
    promise->Done([self, request, texture](const std::shared_ptr<platform::gfx::Image>& picture) {
        DownloadabeRawImage* target = self.Get();
        platform::SceneRenderer* renderer = platform::SceneRenderer::Current();
        if (!target || request != target->latestRequest || !picture || picture->Empty() || !renderer) {
            if (target && request == target->latestRequest && !renderer)
                platform::Log::Warning("DownloadabeRawImage: no renderer to hold the picture, showing the fallback");
            // Rejecting the inner promise is what brings up the fallback; for an outdated request
            // its handler sees the old number and changes nothing.
            texture->Reject(std::make_exception_ptr(platform::InvalidOperationException("The picture cannot be shown")));
            return;
        }
        // Only one owned texture can be recorded, so the old one is removed before its id is
        // overwritten.
        target->ReleaseOwnedTexture();
        target->ownedRegistry = &renderer->textures();
        target->ownedTexture = target->ownedRegistry->Add(*picture, platform::gfx::TextureFilter::Bilinear);
        texture->Resolve(target->ownedTexture);
    });
    promise->Catch([texture](const std::exception_ptr& e) { texture->Reject(e); });
}

void DownloadabeRawImage::ReleaseOwnedTexture() {
    if (ownedTexture == platform::gfx::NoTexture) return;
    // The stored registry pointer may refer to a registry that no longer exists, so it is only
    // compared by address here and used after it matches the current one.
    platform::SceneRenderer* renderer = platform::SceneRenderer::Current();
    // Only while the registry that holds it is still the one drawn from.
    if (renderer && &renderer->textures() == ownedRegistry) ownedRegistry->Remove(ownedTexture);
    ownedTexture = platform::gfx::NoTexture;
    ownedRegistry = nullptr;
}

void DownloadabeRawImage::OnDestroy() { ReleaseOwnedTexture(); }

void DownloadabeRawImage::Show(platform::gfx::TextureId texture) {
    // Showing the texture just added keeps it; showing the fallback or a texture from elsewhere
    // removes the owned one.
    if (texture != ownedTexture) ReleaseOwnedTexture();
    if (platform::ui::RawImage* raw = Image()) {
        raw->SetEnabled(true);
        raw->SetTexture(texture);
    }
    SetLoadingIconActive(false);
}

void DownloadabeRawImage::SetLoadingIconActive(bool active) {
    if (platform::Transform* icon = loadingIcon.Get()) icon->gameObject()->SetActive(active);
}

void DownloadabeRawImage::Update() {
    platform::Transform* icon = loadingIcon.Get();
    if (!icon || !icon->gameObject()->activeInHierarchy()) return;
    // At 360 degrees per second a frame of 0.02 seconds turns the icon by 7.2 degrees. Unscaled
    // time keeps it turning while the game is paused.
    const float angle = kSpinSpeed * platform::Time::unscaledDeltaTime();
    icon->SetLocalRotation(icon->localRotation() * platform::Quaternion::Euler({0, 0, angle}));
}

// The fallback texture is not among the described fields, so code has to assign it.
void DownloadabeRawImage::Describe(platform::json::RecordBuilder<DownloadabeRawImage>& record) {
    record.Base<platform::Component>()
        .Field("loadingIcon", &DownloadabeRawImage::loadingIcon)
        .Field("image", &DownloadabeRawImage::image);
}

}  // namespace qorvane::utils::ui
