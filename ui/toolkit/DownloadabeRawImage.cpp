#include "ui/toolkit/DownloadabeRawImage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RawImage.h"

namespace qorvane::utils::ui {

platform::ui::RawImage* DownloadabeRawImage::Image() {
    if (!image) image.Reset(GetComponent<platform::ui::RawImage>());
    return image.Get();
}

void DownloadabeRawImage::SetUp(std::shared_ptr<vantor::core::IPromise<platform::gfx::TextureId>> promise) {
    const unsigned request = ++latestRequest;
    if (!promise) {
        Show(fallbackTexture);
        return;
    }
    SetLoadingIconActive(true);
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

void DownloadabeRawImage::Show(platform::gfx::TextureId texture) {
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
    const float angle = kSpinSpeed * platform::Time::unscaledDeltaTime();
    icon->SetLocalRotation(icon->localRotation() * platform::Quaternion::Euler({0, 0, angle}));
}

}  // namespace qorvane::utils::ui
