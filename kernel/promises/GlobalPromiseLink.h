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
    std::shared_ptr<IPromise<>> Then(std::shared_ptr<Promise<>> promise) { return Asset()->Then(std::move(promise)); }
    std::shared_ptr<IPromise<>> Then(Action onSuccess, FailAction onFail = nullptr) {
        return Asset()->Then(std::move(onSuccess), std::move(onFail));
    }
    std::shared_ptr<IPromise<>> Always(Action action) { return Asset()->Always(std::move(action)); }
    void ResetPromise() { Asset()->ResetPromise(); }

private:
    std::shared_ptr<GlobalPromise> Asset() const;
};

}  // namespace vantor::core
