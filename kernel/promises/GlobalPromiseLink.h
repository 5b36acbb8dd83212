#pragma once
// A link to a global promise asset (address folder "Promises"). It forwards to the loaded asset;
// an asset that is not loaded is a null-reference failure.
#include <memory>

#include "kernel/promises/GlobalPromise.h"
#include "kernel/modules/IAssetLinkOf.h"

namespace vantor::core {

class GlobalPromiseLink : public IAssetLinkOf<GlobalPromise> {
public:
    static constexpr const char* Folder = "Promises";

    void Resolve() { Asset()->Resolve(); }
    void Reject(std::exception_ptr exception) { Asset()->Reject(std::move(exception)); }
    void ReportProgress(float progress) { Asset()->ReportProgress(progress); }
    IPromisePtr<> Then(PromisePtr<> promise) { return Asset()->Then(std::move(promise)); }
    IPromisePtr<> Then(Action onSuccess, FailAction onFail = nullptr) {
        return Asset()->Then(std::move(onSuccess), std::move(onFail));
    }
    IPromisePtr<> Always(Action action) { return Asset()->Always(std::move(action)); }
    void ResetPromise() { Asset()->ResetPromise(); }

private:
    std::shared_ptr<GlobalPromise> Asset() const;
};

}  // namespace vantor::core
