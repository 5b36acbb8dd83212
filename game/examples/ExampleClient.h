#pragma once
// What the example screen needs of the companion web-service client: the connection and the
// glimmets balance as observable values, reconnecting, the tracker's window, spending glimmets and
// the test increments of quests and achievements. The slots carry the client's own names, so the
// client module can stand behind this face as it is.
//
// ExampleClientSource::Make() gives the client the screen uses: the one installed with Set, else
// OmbrixExampleClient over the App's web-service client module when it is ready, else
// ModulesExampleClient over the App's ready modules (login, wallet, progress tracker, cloud
// functions), which all have embedded stand-ins on this machine.
#include <functional>
#include <memory>
#include <string>

#include "assets/values/StatefulEvent.h"
#include "kernel/promises/IPromise.h"

namespace vantor::core {
class ICloudAuthentication;
class ICloudScriptManager;
}  // namespace vantor::core
namespace qorvane::wallet {
class IWalletManager;
}
namespace qorvane::progresstracker {
class IProgressTracker;
}
namespace qorvane::ombrix {
class IOmbrixClient;
}

namespace qorvane::examples {

class IExampleClient {
public:
    virtual ~IExampleClient() = default;
    virtual vantor::core::IStatefulEvent<bool>& Connected() = 0;
    virtual vantor::core::IStatefulEvent<int>& Glimmets() = 0;
    // May throw when the client cannot reconnect yet.
    virtual vantor::core::IPromisePtr<> Reconnect() = 0;
    virtual void OpenInterface() = 0;
    // Resolves false for every failure.
    virtual vantor::core::IPromisePtr<bool> SpendGlimmets(int amount) = 0;
    virtual vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) = 0;
    virtual vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) = 0;
};

// Keeps its own copies of a client's Connected and Glimmets, so that the screen's listeners never
// reach into a module that is gone: the handlers stay with the module's values and do nothing once
// this client is gone.
class MirroringExampleClient : public IExampleClient {
public:
    vantor::core::IStatefulEvent<bool>& Connected() override { return *connected_; }
    vantor::core::IStatefulEvent<int>& Glimmets() override { return *glimmets_; }

protected:
    // Takes the value of `source` now and follows its changes.
    void Follow(vantor::core::IStatefulEvent<bool>& source);
    void Follow(vantor::core::IStatefulEvent<int>& source);

    std::shared_ptr<vantor::core::StatefulEvent<bool>> connected_ =
        std::make_shared<vantor::core::StatefulEvent<bool>>(false);
    std::shared_ptr<vantor::core::StatefulEvent<int>> glimmets_ = std::make_shared<vantor::core::StatefulEvent<int>>(0);
};

// The client over the App's modules, found when it is made; a module that is absent (or gone) makes its
// slots answer as without a connection (Connected false, 0 glimmets, rejected increments, false
// for a spend).
//   Connected       follows the login module's Connected, and is set by Reconnect
//   Glimmets        the wallet's Credits
//   Reconnect       the login by device id; Connected becomes whether it succeeded
//   OpenInterface   logs that there is no web-service client to open the progress window
//   SpendGlimmets   the cloud function "SpendGlimmets" with the text {"amount":N}; true when the
//                   function answers code 200, then the wallet refreshes
//   Increment*      the progress tracker's increments
class ModulesExampleClient : public MirroringExampleClient {
public:
    ModulesExampleClient(std::shared_ptr<vantor::core::ICloudAuthentication> auth,
                         std::shared_ptr<qorvane::wallet::IWalletManager> wallet,
                         std::shared_ptr<qorvane::progresstracker::IProgressTracker> tracker,
                         std::shared_ptr<vantor::core::ICloudScriptManager> cloud);
    // Over the running App's modules (any of them may be absent).
    static std::shared_ptr<ModulesExampleClient> FromApp();

    vantor::core::IPromisePtr<> Reconnect() override;
    void OpenInterface() override;
    vantor::core::IPromisePtr<bool> SpendGlimmets(int amount) override;
    vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) override;
    vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) override;

private:
    // Weak: the modules go with the App, whoever still holds this client.
    std::weak_ptr<vantor::core::ICloudAuthentication> auth_;
    std::weak_ptr<qorvane::wallet::IWalletManager> wallet_;
    std::weak_ptr<qorvane::progresstracker::IProgressTracker> tracker_;
    std::weak_ptr<vantor::core::ICloudScriptManager> cloud_;
};

// The screen over the App's web-service client module, which it passes every slot to. The module is
// held weakly (it goes with the App); once it is gone the slots answer as without a connection,
// and Connected and Glimmets keep their last values.
class OmbrixExampleClient : public MirroringExampleClient {
public:
    explicit OmbrixExampleClient(std::shared_ptr<qorvane::ombrix::IOmbrixClient> client);
    // Over the running App's client module; null when there is no App or the module is not ready.
    static std::shared_ptr<OmbrixExampleClient> FromApp();

    vantor::core::IPromisePtr<> Reconnect() override;
    void OpenInterface() override;
    vantor::core::IPromisePtr<bool> SpendGlimmets(int amount) override;
    vantor::core::IPromisePtr<> IncrementQuest(const std::string& id, int amount) override;
    vantor::core::IPromisePtr<> IncrementAchievement(const std::string& id, int amount) override;

private:
    std::weak_ptr<qorvane::ombrix::IOmbrixClient> client_;
};

class ExampleClientSource {
public:
    using Maker = std::function<std::shared_ptr<IExampleClient>()>;
    // Null when there is no App.
    static std::shared_ptr<IExampleClient> Make();
    // Replaces the default (null: back to it).
    static void Set(Maker maker);
};

}  // namespace qorvane::examples
