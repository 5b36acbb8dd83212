#pragma once
// The social network's side of a login (the access token, the player's name and picture).
#include <memory>

#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/backend/social/FacebookTypes.h"

namespace qorvane::core {

class IFacebookProfile : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<IFacebookProfile>& record);

    virtual platform::Event<std::shared_ptr<FacebookProfile>>& OnLogin() = 0;
    // The current login, or none.
    virtual std::shared_ptr<FacebookProfile> Profile() const = 0;
    virtual vantor::core::IPromisePtr<FacebookAuthResult> Login() = 0;
    virtual void Logout() = 0;
};

}  // namespace qorvane::core

template <>
struct platform::reflect::TypeName<qorvane::core::IFacebookProfile>
    : vantor::core::FixedTypeName<"Qorvane.Core.IFacebookProfile", "Qorvane.Core"> {};
