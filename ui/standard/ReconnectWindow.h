#pragma once
// Retries an operation until it connects. Each reconnect click starts one attempt (the outcome
// signal is reset first, so only that attempt's outcome shows); connectionDelay seconds of game
// time later the window shows the outcome, and a success hides it one second of game time later.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "kernel/promises/Promise.h"
#include "kernel/signals/Signal.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Log.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "ui/adapters/GenericButton.h"
#include "ui/windows/IWindowsManager.h"
#include "ui/windows/WindowWithArgs.h"

namespace vantor::utils::ui {

struct ReconnectArgs {
    std::shared_ptr<vantor::core::Signal<bool>> signal;
    std::function<void()> reconnectCallack;
};

class ReconnectWindow : public vantor::core::WindowWithArgs<ReconnectArgs> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Utils.UI.ReconnectWindow";
    static constexpr std::string_view kModuleName = "Vantor.Utils";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<ReconnectWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "";
    using Self = ReconnectWindow;

    // Requests the window by type from `manager` (the App's windows module when null).
    static void Show(std::shared_ptr<vantor::core::Signal<bool>> connectSignal, std::function<void()> reconnectCallback,
                     vantor::core::IWindowsManager* manager = nullptr);
    using WindowWithArgs::Show;

    // Runs the operation; while it fails, lets the player retry it through this window. Never
    // rejects: resolves with the first successful attempt.
    template <typename T>
    static vantor::core::IPromisePtr<> WrapPromise(std::function<vantor::core::IPromisePtr<>(T)> promiseHandler, T args,
                                                   vantor::core::IWindowsManager* manager = nullptr);
    template <typename T, typename T2>
    static vantor::core::IPromisePtr<T2> WrapPromise(std::function<vantor::core::IPromisePtr<T2>(T)> promiseHandler,
                                                     T args, std::function<bool(const T2&)> successHandler,
                                                     vantor::core::IWindowsManager* manager = nullptr);

    void Init(vantor::core::WindowsManager* manager) override;
    void OnStartShowing() override;
    void OnReconnectClick();

    vantor::core::GenericButton reconnectButton;
    platform::Ref<platform::GameObject> checkConnectionMessage, connectingMessage, successMessage;
    float connectionDelay = 3;

private:
    void OnConnectionResult(bool connected);
};

template <typename T>
vantor::core::IPromisePtr<> ReconnectWindow::WrapPromise(std::function<vantor::core::IPromisePtr<>(T)> promiseHandler,
                                                         T args, vantor::core::IWindowsManager* manager) {
    using namespace vantor::core;
    auto result = Promise<>::Create();
    promiseHandler(args)
        ->Done([result] { result->Resolve(); })
        .Catch([=](const std::exception_ptr&) {
            auto signal = std::make_shared<Signal<bool>>();
            Show(signal, [=] {
                promiseHandler(args)
                    ->Done([signal, result] {
                        signal->Fire(true);
                        if (result->CurrentState() == PromiseState::Pending) result->Resolve();
                    })
                    .Catch([signal](const std::exception_ptr&) { signal->Fire(false); });
            }, manager);
        });
    return result;
}

template <typename T, typename T2>
vantor::core::IPromisePtr<T2> ReconnectWindow::WrapPromise(
    std::function<vantor::core::IPromisePtr<T2>(T)> promiseHandler, T args,
    std::function<bool(const T2&)> successHandler, vantor::core::IWindowsManager* manager) {
    using namespace vantor::core;
    auto result = Promise<T2>::Create();
    auto retry = [=] {
        auto signal = std::make_shared<Signal<bool>>();
        Show(signal, [=] {
            promiseHandler(args)
                ->Done([=](const T2& value) {
                    const bool ok = successHandler(value);
                    signal->Fire(ok);
                    if (ok && result->CurrentState() == PromiseState::Pending) result->Resolve(value);
                })
                .Catch([signal](const std::exception_ptr&) { signal->Fire(false); });
        }, manager);
    };
    promiseHandler(args)
        ->Done([=](const T2& value) {
            if (successHandler(value)) result->Resolve(value);
            else retry();
        })
        .Catch([=](const std::exception_ptr&) { retry(); });
    return result;
}

}  // namespace vantor::utils::ui
