#pragma once
// The backend client of this install, as a module of the App: the backend's modules find it here
// (never through a global), so every test builds its own server and client.
#include "kernel/modules/FixedTypeName.h"
#include "kernel/modules/IModule.h"
#include "platform/sdk/backend/IBackendClient.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::playfab {

class IBackendSdk : public virtual vantor::core::IModule {
public:
    static void Describe(platform::json::RecordBuilder<IBackendSdk>& record);

    // Nothing while the module has no client (before its init, or when its config could not make one).
    virtual platform::sdk::backend::IBackendClient* Client() = 0;
};

}  // namespace qorvane::playfab

template <>
struct platform::reflect::TypeName<qorvane::playfab::IBackendSdk>
    : vantor::core::FixedTypeName<"Qorvane.Playfab.IBackendSdk", "Qorvane.Playfab"> {};
