#pragma once
// A scene-component module made of sub-modules of one service interface T, initialised strictly
// one after another in list order. A sub-module whose init fails is skipped; the composite's init
// resolves once every sub-module was tried, and never rejects. Sub-modules are not registered
// with the App; only the composite is.
//
// Children: every T component on the composite's object and its active children, in scene order.
// Resources: a copy of every preloaded object template that carries a T component, in cache order
// (a template whose component is not a scene-component module is reported and skipped).
#include <memory>
#include <string>
#include <vector>

#include "kernel/modules/BehaviourModule.h"
#include "kernel/promises/Promise.h"
#include "kernel/app/App.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace vantor::core {

template <typename T>
class CompositeModule : public BehaviourModule {
public:
    enum class Location : int32_t { Children = 0, Resources = 1 };

    Location location = Location::Children;

    const std::vector<T*>& GetSubmodules() const { return subModules; }

    void OnSetUp(IApp* owner) override {
        BehaviourModule::OnSetUp(owner);
        subModules.clear();
        if (location == Location::Children) {
            if (platform::GameObject* object = gameObject())
                for (T* child : object->GetComponentsInChildren<T>(false)) subModules.push_back(child);
        } else {
            CollectFromTemplates();
        }
        std::erase_if(subModules, [](T* module) { return dynamic_cast<CompositeModule<T>*>(module) != nullptr; });
        for (T* module : subModules) module->SetUp(owner);
    }

    IPromisePtr<> GetInitPromise() override {
        auto promise = Promise<>::Create();
        InitNextModule(0, promise, GetApp());
        return promise;
    }

    void InitNextModule(int current, PromisePtr<> iniPromise, IApp* owner) {
        if (current < 0 || current >= static_cast<int>(subModules.size())) {
            iniPromise->Resolve();
            return;
        }
        std::weak_ptr<bool> weak = alive;
        T* module = subModules[current];
        IPromisePtr<> init;
        try {
            init = module->Init();
        } catch (...) {
            // A sub-module that cannot start is skipped like one whose init fails.
        }
        if (!init) {
            InitNextModule(current + 1, iniPromise, owner);
            return;
        }
        init->Done([this, weak, module, current, iniPromise, owner] {
                if (weak.expired()) return;
                OnSubModuleInitialized(module);
                InitNextModule(current + 1, iniPromise, owner);
            })
            .Catch([this, weak, current, iniPromise, owner](const std::exception_ptr&) {
                if (!weak.expired()) InitNextModule(current + 1, iniPromise, owner);
            });
    }

    ~CompositeModule() override { *alive = false; }

protected:
    virtual void OnSubModuleInitialized(IModule* /*subModule*/) {}

    std::vector<T*> subModules;

private:
    void CollectFromTemplates() {
        auto& source = App::Environment().preloadedTemplates;
        if (!source) return;
        for (const auto& objectTemplate : source()) {
            if (!objectTemplate) continue;
            T* component = objectTemplate->template GetComponent<T>();
            if (!component) continue;
            if (!dynamic_cast<BehaviourModule*>(component)) {
                auto* asComponent = dynamic_cast<platform::Component*>(component);
                const std::string text = asComponent ? asComponent->name() : objectTemplate->address();
                platform::Log::Error("Cannot use composite module: " + text + ". Has to be a BehaviourModule");
                continue;
            }
            if (platform::GameObject* copy = platform::Instantiate(*objectTemplate))
                if (T* made = copy->GetComponent<T>()) subModules.push_back(made);
        }
    }

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
