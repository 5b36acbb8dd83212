/*
 * Implements the state a window keeps between shows and the steps by which the manager changes it.
 * Show, Hide and the close button only forward to the manager, which calls SetShown and SetHidden
 * from its batches. Init must have run first, because it supplies the manager, the canvas group
 * and the position restored on each show. Callers waiting for the next hide share one promise,
 * which SetHidden settles.
 */
#include "ui/windows/Window.h"

#include <cxxabi.h>

#include <cstdlib>

#include "assets/cache/AddrGroups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/windows/InterfaceFieldCodec.h"
#include "ui/windows/WindowsManager.h"

namespace vantor::core {

namespace {

// Cuts after the last '.', '+' or ':' and then drops template arguments: "Game.Ui.ShopWindow"
// gives "ShopWindow" and "Game.List<int>" gives "List".
std::string LastPiece(std::string_view full) {
    const size_t cut = full.find_last_of(".+:");
    std::string_view piece = cut == std::string_view::npos ? full : full.substr(cut + 1);
    const size_t generic = piece.find('<');
    return std::string(generic == std::string_view::npos ? piece : piece.substr(0, generic));
}

}  // namespace

// Prefers the registered name and falls back to the demangled C++ name for a class the registry
// does not know. typeid(*this) is the dynamic type, so a derived window reports its own class.
std::string Window::ClassName() const {
    if (const auto* type = platform::reflect::TypeRegistry::Default().Find(typeid(*this)))
        return LastPiece(type->FullName());
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    // __cxa_demangle allocates with malloc, hence free; after a failure the pointer is null, which
    // free accepts.
    std::free(demangled);
    // Strip namespaces but keep template arguments out of the cut.
    const size_t generic = name.find('<');
    // For a::Box<b::Item> the head is a::Box, so the search for the last "::" yields Box and not
    // Item>.
    std::string head = name.substr(0, generic);
    const size_t cut = head.rfind("::");
    return cut == std::string::npos ? head : head.substr(cut + 2);
}

IAppearAnimationHandler* Window::Animation() const {
    return animationHandler.HasValue() ? animationHandler.Value() : nullptr;
}

void Window::Show() {
    if (windowsManager) windowsManager->Show(this);
    else platform::Log::Error("Cannot show window " + ClassName() + ": it has no windows manager");
}

void Window::Hide() {
    if (windowsManager) windowsManager->Hide(this);
}

platform::ui::RectTransform* Window::LayoutRect() {
    if (!layoutRect) layoutRect.Reset(dynamic_cast<platform::ui::RectTransform*>(&transform()));
    return layoutRect.Get();
}

IPromisePtr<> Window::HidePromise() {
    // Created on the first request and handed to later callers until the next hide uses it up.
    if (!hidePromise) hidePromise = Promise<>::Create();
    return hidePromise;
}

void Window::Init(WindowsManager* manager) {
    auto* group = GetComponent<platform::ui::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<platform::ui::CanvasGroup>();
    canvasGroup.Reset(group);
    // The manager has already placed the clone by now; SetShown returns the window here, undoing
    // any offset an animation left behind.
    defaultLocalPosition = transform().localPosition();
    windowsManager = manager;
    if (!animationHandler.HasValue() && animationObject) animationHandler.SetTarget(animationObject.Get());
    if (platform::ui::Button* button = closeButton.Get()) {
        platform::Ref<Window> self(this);
        button->onClick.Subscribe([self] {
            if (Window* window = self.Get()) window->HandleCloseButtonClick();
        });
    }
}

void Window::HandleCloseButtonClick() {
    if (windowsManager) windowsManager->OnBackClick(this);
}

void Window::SetCloseButtonActive(bool active) {
    if (platform::ui::Button* button = closeButton.Get()) button->gameObject()->SetActive(active);
}

void Window::SetShown() {
    transform().SetAsLastSibling();
    gameObject()->SetActive(true);
    isShown = true;
    transform().SetLocalPosition(defaultLocalPosition);
}

void Window::SetHidden() {
    gameObject()->SetActive(false);
    isShown = false;
    // The member is emptied before resolving, so a callback that asks for HidePromise again gets a
    // fresh promise for the next hide.
    if (hidePromise) std::exchange(hidePromise, nullptr)->Resolve();
}

void Window::SetAlpha(float alpha) {
    if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
}

void Window::Describe(platform::json::RecordBuilder<Window>& record) {
    record.Base<platform::Component>()
        .NoFactory()
        .Mark(AddrLabel::Key, AddrLabel{{"Window"}})
        .Mark(AddrGroup::Key, AddrGroup{std::string(AddrGroups::Windows)})
        .Field("animationHandler", &Window::animationHandler)
        .Field("animationObject", &Window::animationObject)
        .Field("canvasType", &Window::canvasType)
        .Field("isFullScreen", &Window::isFullScreen)
        .Field("showTopBar", &Window::showTopBar)
        .Field("closeButton", &Window::closeButton)
        .Field("showTopBarBackButton", &Window::showTopBarBackButton);
}

}  // namespace vantor::core
