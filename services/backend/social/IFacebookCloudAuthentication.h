#pragma once
// The backend side of the social account: a login by the social access token, linking and
// unlinking the social account to the backend account.
#include <memory>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/backend/CloudTypes.h"
#include "services/backend/social/FacebookTypes.h"

namespace qorvane::core {

class IFacebookCloudAuthentication : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<IFacebookCloudAuthentication>& record);

    // The social login of the held backend profile; none without a profile.
    virtual std::shared_ptr<FacebookProfile> Profile() const = 0;
    virtual vantor::core::IPromisePtr<std::shared_ptr<FacebookProfile>> LinkAccount() = 0;
    virtual vantor::core::IPromisePtr<> UnlinkAccount() = 0;
    // Never rejects but for an empty login payload.
    virtual vantor::core::IPromisePtr<vantor::core::CloudActionResult> Login() = 0;
    virtual bool IsLinked() const = 0;
    virtual platform::Event<>& OnLogin() = 0;
};

}  // namespace qorvane::core

template <>
struct platform::reflect::TypeName<qorvane::core::IFacebookCloudAuthentication>
    : vantor::core::FixedTypeName<"Qorvane.Core.IFacebookCloudAuthentication", "Qorvane.Core"> {};
