#pragma once
// The install referrer, as the store's install-referrer service delivers it. Each GetReferrer asks
// the service once with a handler of its own that is dropped when it fires; the first referrer that
// arrives is kept and answers every later call (it never changes for an install). In the development
// editor the answer is a fixed placeholder with the current time for both times.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/Module.h"
#include "platform/device/InstallReferrer.h"
#include "platform/device/PlatformInfo.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::playfab {

struct InstallReferrer {
    std::string referrer;
    std::chrono::system_clock::time_point referrerClickTime{};
    std::chrono::system_clock::time_point installTime{};
};

class IInstallReferrerProvider : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<IInstallReferrerProvider>& record);

    virtual vantor::core::IPromisePtr<InstallReferrer> GetReferrer() = 0;
};

class AndroidReferrerProvider : public vantor::core::Module, public IInstallReferrerProvider {
public:
    static void Describe(platform::json::RecordBuilder<AndroidReferrerProvider>& record);
    static constexpr std::string_view kTypeName = "Qorvane.Playfab.AndroidReferrerProvider";
    static constexpr std::string_view kModuleName = "Qorvane.Playfab";
    static constexpr const char* kEditorReferrer = "editor-placeholder-referrer";

    AndroidReferrerProvider();

    vantor::core::IPromisePtr<InstallReferrer> GetReferrer() override;

    void SetService(std::shared_ptr<platform::device::IInstallReferrerService> service) {
        service_ = std::move(service);
    }
    void SetPlatform(platform::device::PlatformInfo info) { platform_ = info; }

private:
    void OnCollected(const platform::device::InstallReferrerInfo& info,
                     const vantor::core::PromisePtr<InstallReferrer>& result);

    std::shared_ptr<platform::device::IInstallReferrerService> service_;
    platform::device::PlatformInfo platform_;
    std::optional<InstallReferrer> cached_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::playfab

template <>
struct platform::reflect::TypeName<qorvane::playfab::IInstallReferrerProvider>
    : vantor::core::FixedTypeName<"Qorvane.Playfab.IInstallReferrerProvider", "Qorvane.Playfab"> {};
