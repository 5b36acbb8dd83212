/*
 * Carries out the helpers that need engine calls: placing and measuring scene objects, showing
 * sprites, turning type names into labels, and wrapping promises and engine operations. The
 * methods are static and keep no state between calls; what must outlast a call, such as a result
 * promise or an image reference, is captured by the callback that needs it. The pointer and frame
 * time helpers at the end are polled frame by frame by the show and hide routines.
 */
#include "assets/misc/ObjectExtensions.h"

#include <cctype>

#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/device/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vantor::core {

namespace {

// Looks at the components of the object that owns `component`, not just at `component` itself, so
// a renderer passes when a sibling has the wanted type. Derived types count too, and a null filter
// lets everything pass.
bool PassesTypeFilter(const platform::Component& component, const platform::reflect::TypeInfo* mustHaveType) {
    if (!mustHaveType) return true;
    const auto& registry = mustHaveType->Registry();
    for (const auto& other : component.gameObject()->components()) {
        if (!other) continue;
        // The lookup uses the filter type's own registry, so both types compared come from the
        // same one; a component without a type there is passed over.
        const platform::reflect::TypeInfo* type = registry.DynamicTypeOf(*other);
        if (type && type->IsAssignableTo(*mustHaveType)) return true;
    }
    return false;
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty match turns up at every position and the loop
// would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// ---- scene objects and UI elements ----

void ObjectExtensions::FitParent(platform::ui::RectTransform& rect) {
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetAnchorMin({0, 0});
}

void ObjectExtensions::SetSpriteAsync(platform::ui::Image* image, const std::shared_ptr<SpriteLink>& link,
                                      const PictureOf& pictureOf) {
    if (!link || !link->HasValue() || !image) return;
    const auto picture = [pictureOf](const std::shared_ptr<Sprite>& sprite) {
        return pictureOf ? pictureOf(sprite) : nullptr;
    };
    if (link->Loaded()) {
        image->SetSprite(picture(link->Value()));
        return;
    }
    // Disabling comes before Load, so a load that answers at once still ends with the image
    // enabled.
    image->SetEnabled(false);
    // The load can outlast the image, so the callback asks this reference for the image again
    // instead of keeping the raw pointer.
    platform::Ref<platform::ui::Image> target(image);
    link->Load()->Done([target, picture](const std::shared_ptr<Sprite>& sprite) {
        platform::ui::Image* alive = target.Get();
        if (!alive) return;
        alive->SetSprite(picture(sprite));
        alive->SetEnabled(true);
    });
}

platform::Bounds ObjectExtensions::GetChildRendererBounds(const platform::GameObject& object, bool includeCollider,
                                                          bool includeTriggers,
                                                          const platform::reflect::TypeInfo* mustHaveType) {
    std::vector<platform::Renderer*> renderers;
    for (platform::Renderer* renderer : object.GetComponentsInChildren<platform::Renderer>(false))
        if (PassesTypeFilter(*renderer, mustHaveType)) renderers.push_back(renderer);
    // This returns before colliders are looked at, so an object with colliders but no matching
    // renderer gets the fallback box even with `includeCollider`.
    if (renderers.empty()) return platform::Bounds(platform::Vector3::zero(), object.transform().localScale());

    // Growing from the first renderer's box, not from an empty box at the origin, keeps the origin
    // out of the result when the object stands elsewhere.
    platform::Bounds bounds = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) bounds.Encapsulate(renderers[i]->bounds());
    if (includeCollider) {
        // (This platform has 3D colliders only.)
        for (platform::Collider* collider : object.GetComponentsInChildren<platform::Collider>(false)) {
            if (collider->isTrigger && !includeTriggers) continue;
            if (!PassesTypeFilter(*collider, mustHaveType)) continue;
            bounds.Encapsulate(collider->bounds());
        }
    }
    return bounds;
}

platform::Bounds ObjectExtensions::GetIsometricBounds(const platform::Camera& camera) {
    const float size = camera.orthographicSize();
    // An orthographic size of 5 with an aspect of 2 gives (10, 5, 0), doubled to (20, 10, 0); the
    // box has no depth.
    return platform::Bounds(platform::Vector3::zero(), platform::Vector3(camera.aspect() * size, size, 0) * 2.0f);
}

std::string ObjectExtensions::GetFullName(const platform::GameObject& object) {
    std::string name = object.name();
    // Walking upwards and prepending puts the root first: "Hand" becomes "Arm/Hand", then
    // "Hero/Arm/Hand".
    for (const platform::GameObject* parent = object.parentObject(); parent; parent = parent->parentObject())
        name = parent->name() + "/" + name;
    return name;
}

void ObjectExtensions::CopyToClipboard(const std::string& text) { platform::device::Clipboard::SetText(text); }

// ---- types ----

bool ObjectExtensions::IsInterface(const platform::reflect::TypeInfo& type) {
    return type.IsAbstract() && type.BaseClasses().empty() && type.OwnFields().empty();
}

std::string ObjectExtensions::GetDisplayName(const platform::reflect::TypeInfo* type) {
    if (!type) return "None";
    std::string name = type->Name();
    if (IsInterface(*type) && !name.empty() && name[0] == 'I') name.erase(0, 1);
    std::string spaced;
    // Capitals are split one by one, so a class named "UIPanel" turns into " U I Panel" here and
    // loses the leading space below.
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') spaced += ' ';
        spaced += c;
    }
    const size_t first = spaced.find_first_not_of(' ');
    // An interface named just "I" has nothing left at this point; without this return, substr
    // would throw for a start of npos.
    if (first == std::string::npos) return "";
    return spaced.substr(first, spaced.find_last_not_of(' ') - first + 1);
}

// ---- promises ----

std::string ObjectExtensions::Origin(const platform::CallSite& where) {
    return ReplaceAll(platform::Format("{0} in {1}:{2}", where.function_name(), where.file_name(), where.line_number()), " in ",
                      " at ");
}

IPromisePtr<> ObjectExtensions::LogException(IPromisePtr<> promise) {
    promise->Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
    // The given promise itself goes back, not what Catch returns, so the caller can still handle
    // the same failure.
    return promise;
}

IPromisePtr<> ObjectExtensions::LogSuccess(IPromisePtr<> promise, platform::CallSite where) {
    promise->Done([origin = Origin(where)] { platform::Log::Info("Success\n\n\n" + origin); });
    return promise;
}

IPromisePtr<> ObjectExtensions::LogAll(IPromisePtr<> promise, platform::CallSite where) {
    // Handing `where` on keeps the location of LogAll's caller; the default argument would record
    // this line instead.
    return LogException(LogSuccess(std::move(promise), where));
}

IPromisePtr<platform::GameObject*> ObjectExtensions::Instantiate(
    const IPromisePtr<std::shared_ptr<platform::ObjectTemplate>>& promise) {
    auto result = Promise<platform::GameObject*>::Create();
    // Catch is chained onto Then, so it receives a failure of the given promise as well as an
    // exception thrown while copying, and `result` does not stay pending.
    promise->Then([result](const std::shared_ptr<platform::ObjectTemplate>& original) {
               if (!original) throw platform::NullReferenceException("The template to copy is missing");
               result->Resolve(platform::Instantiate(*original));
           })
        ->Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

IPromisePtr<> ObjectExtensions::GetPromise(const std::shared_ptr<platform::SceneOperation>& operation) {
    auto result = Promise<>::Create();
    operation->OnCompleted([result](platform::SceneOperation& done) {
        if (done.succeeded())
            result->Resolve();
        else
            result->Reject(std::make_exception_ptr(platform::Exception("")));
    });
    return result;
}

IPromisePtr<> ObjectExtensions::GetPromise(const platform::OperationHandle& operation) {
    auto result = Promise<>::Create();
    operation.Completed([result](const platform::OperationHandle& done) {
        // A load that completed with a failure is not done in the sense of this promise.
        if (done.Status() == platform::AsyncOperationStatus::Succeeded)
            result->Resolve();
        else
            result->Reject(std::make_exception_ptr(platform::Exception("")));
    });
    return result;
}

// ---- appear routines ----

bool ObjectExtensions::PrimaryPointerDown() {
    // Only a touch that began in this frame counts, not a finger held down, so a caller waiting
    // for a tap has to ask in every frame.
    for (const auto& touch : platform::Input::touches())
        if (touch.phase == platform::TouchPhase::Began) return true;
    return platform::Input::GetMouseButtonDown(0);
}

float ObjectExtensions::UnscaledFrameTime() { return platform::Time::unscaledDeltaTime(); }

}  // namespace vantor::core
