#pragma once
// The framework's static helpers on scene objects and UI elements, on registered types, on
// promises, and the appear routines that pose a show or hide animation over time; also ToJson.
// (The collection, text and number helpers are in ExtensionMethods.)
//
// Types here are the type registry's: "an interface" is a registered abstract type that declares
// no base class of its own (only interfaces) and no fields; class marks stand for attributes.
#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "assets/links/SpriteLink.h"
#include "assets/save/Json.h"
#include "kernel/promises/IPromise.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/timer/ICoroutineManager.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/base/CallSite.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneOperation.h"
#include "platform/math/Rect.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/Routine.h"

namespace platform {
class Camera;
namespace ui {
class Image;
class RectTransform;
struct Sprite;
}
class ObjectTemplate;
}  // namespace platform

namespace vantor::core {

class ObjectExtensions {
public:
    // ---- scene objects and UI elements ----

    // Anchored position (0, 0), size delta (0, 0), anchor max (1, 1), anchor min (0, 0), in this
    // order: the rectangle fills its parent.
    static void FitParent(platform::ui::RectTransform& rect);

    // The picture an image shows for a sprite asset (the UI layer's sprites carry one).
    using PictureOf = std::function<std::shared_ptr<const platform::ui::Sprite>(const std::shared_ptr<Sprite>&)>;
    // Shows the link's picture on the image: nothing for no image, no link or a link without value;
    // at once for a loaded link (the image's enabled state untouched); otherwise the image is
    // disabled until the load brings the picture, then enabled. A failed load leaves it disabled
    // (the link reports the failure); an image destroyed meanwhile is left alone.
    static void SetSpriteAsync(platform::ui::Image* image, const std::shared_ptr<SpriteLink>& link,
                               const PictureOf& pictureOf);

    // The world box around the renderers of the object and its active descendants (and their
    // colliders on request). With `mustHaveType` only renderers and colliders whose object also
    // carries a component of that registered type count. Without renderers: a box at the origin the
    // size of the object's local scale.
    static platform::Bounds GetChildRendererBounds(const platform::GameObject& object, bool includeCollider = false,
                                                   bool includeTriggers = false,
                                                   const platform::reflect::TypeInfo* mustHaveType = nullptr);
    // The half-size of an orthographic camera's view, centred at the origin.
    static platform::Bounds GetIsometricBounds(const platform::Camera& camera);
    // The names from the root down to the object, joined by "/".
    static std::string GetFullName(const platform::GameObject& object);
    static void CopyToClipboard(const std::string& text);

    // ---- types ----

    // "None" for no type; else the simple name (without the leading "I" of an interface) with a
    // space before every capital letter, trimmed: ISaveStorage -> "Save Storage".
    static std::string GetDisplayName(const platform::reflect::TypeInfo* type);
    // Whether the registry counts the type as an interface (see above).
    static bool IsInterface(const platform::reflect::TypeInfo& type);
    // The element type of a list or array field type, else the type itself.
    template <typename V>
    static std::type_index GetChildValueType() {
        return std::type_index(typeid(typename ChildValue<V>::type));
    }

    // The mark of kind T (a struct with a static `Key`) on the object's registered type, bases
    // included; for a scene object, else on its components in order. `type` is the last type looked
    // at (nothing for a missing or destroyed object).
    template <typename T>
    static bool TryGetAttribute(const platform::Object* asset, const platform::reflect::TypeInfo*& type,
                                const T*& attribute,
                                const platform::reflect::TypeRegistry& registry = platform::reflect::TypeRegistry::Default()) {
        type = nullptr;
        attribute = nullptr;
        if (!asset || asset->destroyed()) return false;
        type = registry.DynamicTypeOf(*asset);
        if (type && (attribute = type->GetMark<T>(T::Key))) return true;
        if (auto* object = dynamic_cast<const platform::GameObject*>(asset)) {
            for (const auto& component : object->components()) {
                if (!component) continue;
                const platform::reflect::TypeInfo* componentType = registry.DynamicTypeOf(*component);
                type = componentType;
                if (componentType && (attribute = componentType->GetMark<T>(T::Key))) return true;
            }
        }
        return false;
    }

    // ---- promises ----

    // The origin of an adapter call: where it was called from, with " in " written as " at ".
    static std::string Origin(const platform::CallSite& where);

    static IPromisePtr<> LogException(IPromisePtr<> promise);
    template <typename T>
    static IPromisePtr<T> LogException(IPromisePtr<T> promise) {
        promise->Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
        return promise;
    }
    // Logs "Success\n\n\n" and the origin when the promise resolves.
    static IPromisePtr<> LogSuccess(IPromisePtr<> promise, platform::CallSite where = platform::CallSite::Current());
    // Logs the result's text, "\n\n\n" and the origin when the promise resolves.
    template <typename T>
    static IPromisePtr<T> LogResult(IPromisePtr<T> promise, platform::CallSite where = platform::CallSite::Current()) {
        promise->Done([origin = Origin(where)](const T& result) { platform::Log::Info(ResultText(result) + "\n\n\n" + origin); });
        return promise;
    }
    static IPromisePtr<> LogAll(IPromisePtr<> promise, platform::CallSite where = platform::CallSite::Current());
    template <typename T>
    static IPromisePtr<T> LogAll(IPromisePtr<T> promise, platform::CallSite where = platform::CallSite::Current()) {
        return LogException<T>(LogResult<T>(std::move(promise), where));
    }

    // A new promise resolved with a fresh copy of the template the given promise resolves with; a
    // failure of the given promise reaches it.
    static IPromisePtr<platform::GameObject*> Instantiate(
        const IPromisePtr<std::shared_ptr<platform::ObjectTemplate>>& promise);

    // Settled when the operation completes: resolved when it succeeded, else rejected with an
    // exception without a message.
    static IPromisePtr<> GetPromise(const std::shared_ptr<platform::SceneOperation>& operation);
    static IPromisePtr<> GetPromise(const platform::OperationHandle& operation);
    // Resolved with the loaded asset when it is a T (nothing when it is not), rejected with
    // "Cannot load resource" when the request did not succeed.
    template <typename T, typename A>
    static IPromisePtr<std::shared_ptr<T>> GetPromise(
        const platform::AsyncOperationHandle<std::shared_ptr<A>>& request) {
        auto result = Promise<std::shared_ptr<T>>::Create();
        request.Completed([result](const platform::AsyncOperationHandle<std::shared_ptr<A>>& done) {
            if (done.Status() != platform::AsyncOperationStatus::Succeeded) {
                result->Reject(std::make_exception_ptr(platform::Exception("Cannot load resource")));
                return;
            }
            result->Resolve(std::dynamic_pointer_cast<T>(done.Result()));
        });
        return result;
    }

    // ---- appear routines ----
    // The handler is the animated element's appear animation: anything with ProcessShowing(float)
    // and ProcessHiding(float) (the UI's IAppearAnimationHandler). It must outlive the routine.

    // Start ShowRoutine / HideRoutine on the routine manager and return the handle.
    template <typename Handler>
    static platform::RoutineHandle Show(ICoroutineManager& routines, Handler& handler, float appearTime,
                                        float duration = -1.0f) {
        return routines.Begin(ShowRoutine(routines, handler, appearTime, duration, false, nullptr));
    }
    template <typename Handler>
    static platform::RoutineHandle ShowUntilTap(ICoroutineManager& routines, Handler& handler, float appearTime,
                                                std::function<void()> onHide = nullptr) {
        return routines.Begin(ShowRoutine(routines, handler, appearTime, -1.0f, true, std::move(onHide)));
    }
    template <typename Handler>
    static platform::RoutineHandle Hide(ICoroutineManager& routines, Handler& handler, float disappearTime,
                                        std::function<void()> onHide = nullptr) {
        return routines.Begin(HideRoutine(handler, disappearTime, std::move(onHide)));
    }
    // Poses 0, then growing values below 1 frame by frame (unscaled time / appearTime), then 1; then
    // hides on the first tap (hideOnTap), stays shown (duration -1), or hides after `duration` real
    // seconds. The hide lasts appearTime.
    template <typename Handler>
    static platform::Routine ShowRoutine(ICoroutineManager& routines, Handler& handler, float appearTime,
                                         float duration = -1.0f, bool hideOnTap = false,
                                         std::function<void()> onHide = nullptr) {
        float t = 0.0f;
        while (t < 1.0f) {
            handler.ProcessShowing(t);
            t += UnscaledFrameTime() / appearTime;
            co_await platform::NextFrame{};
        }
        handler.ProcessShowing(1.0f);
        if (hideOnTap) {
            while (!PrimaryPointerDown()) co_await platform::NextFrame{};
            Hide(routines, handler, appearTime, std::move(onHide));
            co_return;
        }
        if (duration == -1.0f) co_return;
        co_await platform::WaitForSecondsRealtime(duration);
        Hide(routines, handler, appearTime, std::move(onHide));
    }
    template <typename Handler>
    static platform::Routine HideRoutine(Handler& handler, float duration, std::function<void()> onHide = nullptr) {
        float t = 0.0f;
        while (t < 1.0f) {
            handler.ProcessHiding(t);
            t += UnscaledFrameTime() / duration;
            co_await platform::NextFrame{};
        }
        handler.ProcessHiding(1.0f);
        if (onHide) onHide();
    }
    // Whether the primary pointer (a touch or the left mouse button) went down in this frame.
    static bool PrimaryPointerDown();
    static float UnscaledFrameTime();

    // ---- JSON ----

    // The object as indented JSON with the save's settings.
    template <typename T>
    static std::string ToJson(const T& data) {
        return Json::Serialize(data, Formatting::Indented);
    }

private:
    template <typename V>
    struct ChildValue {
        using type = V;
    };
    template <typename V, typename A>
    struct ChildValue<std::vector<V, A>> {
        using type = V;
    };
    template <typename V, size_t N>
    struct ChildValue<V[N]> {
        using type = V;
    };
    template <typename V, size_t N>
    struct ChildValue<std::array<V, N>> {
        using type = V;
    };

    template <typename T>
    static std::string ResultText(const T& result) {
        if constexpr (requires { result == nullptr; }) {
            if (result == nullptr) return "";
        }
        if constexpr (requires { platform::ToText(result); })
            return platform::ToText(result);
        else if constexpr (requires { platform::ToText(*result); })
            return platform::ToText(*result);
        else
            return "";
    }
};

}  // namespace vantor::core
