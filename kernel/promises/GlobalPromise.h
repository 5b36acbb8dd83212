#pragma once
// A value-less promise that is a data asset. Its promise lives as long as the asset and is never
// reclaimed; ResetPromise re-arms it for another use.
#include <memory>

#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

class GlobalPromise : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.GlobalPromise";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<GlobalPromise>& record);

    GlobalPromise() : globalPromise(Promise<>::Create()) {}

    PromiseState State() const { return globalPromise->CurrentState(); }
    // Resolve, Reject and ReportProgress act only while the promise is Pending, silently.
    void Resolve();
    void Reject(std::exception_ptr exception);
    void ReportProgress(float progress);
    // Forwards into `promise` and answers it.
    IPromisePtr<> Then(PromisePtr<> promise);
    // `onSuccess` is required; answers the asset's own promise.
    IPromisePtr<> Then(Action onSuccess, FailAction onFail = nullptr);
    IPromisePtr<> Always(Action action);
    void ResetPromise();

private:
    PromisePtr<> globalPromise;
};

}  // namespace vantor::core
