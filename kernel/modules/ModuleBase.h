#pragma once
// What the two module bases share: the App given to SetUp, the config link, and the init promise
// with its one-time OnInit. `Root` is what the module is besides (nothing, or a scene component).
#include <exception>
#include <memory>
#include <utility>

#include "kernel/modules/IModule.h"
#include "kernel/app/ModuleDependencies.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"

namespace vantor::core {

namespace detail {
struct NoModuleRoot {};
}  // namespace detail

template <typename Root, bool GuardInit>
class ModuleBase : public Root, public virtual IModule {
public:
    // Stores the App, then runs OnSetUp.
    void SetUp(IApp* owner) override {
        this->app = owner;
        OnSetUp(owner);
    }
    virtual void OnSetUp(IApp* /*app*/) {}

    // The DependsOnModules interfaces of the module's class, resolved through the App given to
    // SetUp (so only valid after it: before, every entry reads as nothing).
    ModuleDependencies GetDependencies() override { return DeclaredDependencies(*this, app); }

    // Idempotent: the first call asks GetInitPromise and attaches OnInit to its success.
    IPromisePtr<> Init() override {
        if (initPromise) return initPromise;
        if constexpr (GuardInit) {
            try {
                StartInit();
            } catch (...) {
                // Keep a promise for the callers: the failure, as the init's outcome.
                const auto failure = std::current_exception();
                platform::Log::Exception(failure);
                initPromise = Promise<>::Rejected(failure);
            }
        } else {
            StartInit();
        }
        return initPromise;
    }
    // Finishes asynchronous set-up; resolved at once unless a module overrides it.
    virtual IPromisePtr<> GetInitPromise() { return Promise<>::Resolved(); }
    // Runs once, when the init promise resolves.
    virtual void OnInit() {}

    std::shared_ptr<Signal<ReInitializationResult>> HandleReInitialization() override {
        return Signal<ReInitializationResult>::PreFired(ReInitializationResult::None);
    }

    bool Initialized() const { return initPromise && initPromise->CurrentState() == PromiseState::Resolved; }
    const IPromisePtr<>& InitPromise() const { return initPromise; }
    IApp* GetApp() const { return app; }
    void SetConfig(std::shared_ptr<ModuleConfigLink> link) { configLink = std::move(link); }
    const std::shared_ptr<ModuleConfigLink>& ConfigLink() const { return configLink; }

    // The configuration asset as T when it is loaded and is a T; nothing otherwise.
    template <typename T>
    std::shared_ptr<T> GetModuleConfig() const {
        if (!configLink) return nullptr;
        return std::dynamic_pointer_cast<T>(configLink->Value());
    }

    // Loads the configuration asset: nothing when it is not a T, rejected with "Module config not
    // found" (key-not-found) without a config link, or with the load's failure.
    template <typename T>
    IPromisePtr<std::shared_ptr<T>> GetModuleConfigAsync() const {
        auto result = Promise<std::shared_ptr<T>>::Create();
        if (!configLink) {
            result->Reject(platform::MakeError<platform::KeyNotFoundException>("Module config not found"));
            return result;
        }
        configLink->Load()
            ->Done([result](const std::shared_ptr<ModuleConfig>& config) {
                result->Resolve(std::dynamic_pointer_cast<T>(config));
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

protected:
    ModuleBase() = default;
    explicit ModuleBase(std::shared_ptr<ModuleConfigLink> link) : configLink(std::move(link)) {}

    IPromisePtr<> initPromise;
    IApp* app = nullptr;
    std::shared_ptr<ModuleConfigLink> configLink;

private:
    void StartInit() {
        initPromise = GetInitPromise();
        if (!initPromise) throw platform::NullReferenceException("GetInitPromise returned no promise");
        // The module may be gone before a slow init promise resolves.
        initPromise->Done([alive = std::weak_ptr<bool>(lifeToken), this] {
            if (!alive.expired()) OnInit();
        });
    }

    std::shared_ptr<bool> lifeToken = std::make_shared<bool>(true);
};

}  // namespace vantor::core
