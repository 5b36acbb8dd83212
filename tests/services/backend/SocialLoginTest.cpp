// The social login and account link over the embedded server: without a social module, with the
// social module on a scripted SDK, the saved link after a restart, and the embedded sign-in.
#include <gtest/gtest.h>

#include "Outcome.h"
#include "platform/sdk/social/EmbeddedSocialLogin.h"
#include "platform/sdk/social/FakeSocialLogin.h"
#include "services/backend/social/PlayfabFacebookManager.h"
#include "services/backend/social/SocialLoginModule.h"

namespace {

using namespace backendtest;
namespace calls = platform::sdk::backend::calls;
namespace social = platform::sdk::social;
using vantor::core::CloudActionResult;

// Brings the pieces up in dependency order: the login module first, then the social module when
// `withModule` is set, then the account-link manager, which looks for the social module through
// the app. With `withModule` false the app has no social module at all.
struct SocialFixture : BackendFixture {
    std::shared_ptr<social::FakeSocialLogin> sdk = std::make_shared<social::FakeSocialLogin>();
    std::shared_ptr<qorvane::playfab::SocialLoginModule> facebookModule;
    std::shared_ptr<qorvane::playfab::PlayfabFacebookManager> facebook;

    // Filled only when the constructor gets a name. Its token is the one the scripted SDK holds,
    // so revoking it on the server leaves the SDK signed in with a token that no longer works.
    platform::sdk::backend::EmbeddedBackendServer::SocialAccount account;

    // `signedInAs`: the directory account the social SDK is signed in to at start ("" for none).
    explicit SocialFixture(bool withModule, const std::string& signedInAs = "") {
        StartAuth();
        Frames(3);
        // The user is put into the SDK before the social module's Init, so the module starts out
        // signed in and a login does not wait for an Answer.
        if (!signedInAs.empty()) {
            account = Server().SocialSignIn(signedInAs);
            sdk->user = social::SocialUser{account.id, account.name, account.accessToken, "", ""};
        }
        if (withModule) {
            facebookModule = std::make_shared<qorvane::playfab::SocialLoginModule>(
                std::make_shared<HeldConfigLink>(std::make_shared<qorvane::playfab::SocialLoginConfig>()));
            facebookModule->SetSdk(sdk);
            facebookModule->SetUp(&app);
            facebookModule->Init();
            app.AddReady(facebookModule);
        }
        StartFacebook();
    }
    // Kept apart from the constructor so the restart test can drop the manager and start a new one
    // over the same app.
    void StartFacebook() {
        facebook =
            std::make_shared<qorvane::playfab::PlayfabFacebookManager>(std::make_shared<HeldConfigLink>(authConfig));
        facebook->SetDeviceIdentity(identity);
        facebook->SetPlatform({platform::device::RuntimePlatform::Android, false});
        facebook->SetUp(&app);
        facebook->Init();
    }
    ~SocialFixture() {
        facebook.reset();
        facebookModule.reset();
    }
};

TEST(SocialLogin, WithoutASocialModuleEveryOperationEndsInModuleNotFound) {
    SocialFixture f(false);
    // Taken after the fixture's own login, so an equal size at the end shows that none of the
    // three operations reached the server.
    const size_t sent = f.Server().Journal().size();
    auto login = Watch(f.facebook->Login());
    auto link = Watch(f.facebook->LinkAccount());
    // Unlinking is tried while disconnected: the missing module is what gets reported, not the
    // lost connection.
    f.Client().SetOffline(true);
    f.auth->NotifyAboutDisconnect();
    auto unlink = Watch(f.facebook->UnlinkAccount());
    f.Frames(3);
    // An empty optional equals no value, so this also fails if the login is unsettled or rejected.
    // Login resolves with a result code, while linking and unlinking reject with a message.
    EXPECT_EQ(login->value, CloudActionResult::UnknownError);
    EXPECT_EQ(link->error, "IFacebookProfile Module not found");
    EXPECT_EQ(unlink->error, "IFacebookProfile Module not found");
    EXPECT_FALSE(f.facebook->IsLinked());
    EXPECT_EQ(f.Server().Journal().size(), sent);
}

TEST(SocialLogin, ASocialLoginLogsInLinksTheDeviceAndSurvivesARestart) {
    SocialFixture f(true, "Ann");
    const auto ann = f.account;
    std::vector<std::string> order;
    f.auth->OnLogin().Subscribe([&order] { order.push_back("auth"); });
    f.facebook->OnLogin().Subscribe([&order] { order.push_back("facebook"); });

    auto login = Watch(f.facebook->Login());
    f.Frames(3);
    ASSERT_EQ(login->value, CloudActionResult::Success);
    // Subscribers of the login module must hear of the login before those of the account-link
    // manager.
    EXPECT_EQ(order, (std::vector<std::string>{"auth", "facebook"}));
    const auto player = f.auth->Profile()->Id();
    EXPECT_EQ(f.Server().PlayerOfSocialId("T1", ann.id), player);
    EXPECT_EQ(f.Server().PlayerOfDevice("T1", "android", "DEV-1"), player);
    EXPECT_TRUE(f.facebook->IsLinked());

    // A token the directory no longer honours.
    f.Server().RevokeSocialToken(ann.accessToken);
    // The SDK still offers Ann with the revoked token, so no sign-in is asked for and the server's
    // refusal comes back as a resolved result, not as a rejection.
    auto refused = Watch(f.facebook->Login());
    f.Frames(3);
    EXPECT_EQ(refused->value, CloudActionResult::AccountNotFound);

    // The next start reads the saved profile: still linked, with the saved name.
    f.facebook.reset();
    // The app's list shares ownership of the login module, so it must leave the list too. This has
    // to run before `auth` is reset: against a null `auth` the failed casts of the other modules
    // would match, and they would be erased instead.
    std::erase_if(f.app.ready, [&f](const std::shared_ptr<vantor::core::IModule>& m) {
        return std::dynamic_pointer_cast<qorvane::playfab::PlayfabAuthManager>(m) == f.auth;
    });
    f.auth.reset();
    // Offline before the start, so the login and the linked profile below can come only from the
    // save.
    f.Client().SetOffline(true);
    f.StartAuth();
    f.Frames(3);
    ASSERT_TRUE(f.auth->LoggedIn());
    EXPECT_TRUE(f.auth->Profile()->LinkedToFacebook());
    auto saved = f.auth->Profile()->FacebookProfile();
    ASSERT_TRUE(saved);
    // Read with no frame in between: the saved name's promise must already be settled.
    auto name = Watch(saved->Name);
    EXPECT_EQ(name->value, "Ann");

    // Signed in again (a fresh token), then unlinked while connected.
    f.Client().SetOffline(false);
    f.StartFacebook();
    // Drops the social session so that the login asks the SDK again. The frame after Login lets
    // the request reach the SDK before Answer is called.
    f.facebookModule->Logout();
    auto relogin = Watch(f.facebook->Login());
    f.Frames(1);
    auto fresh = f.Server().SocialSignIn("Ann");
    f.sdk->Answer({true, false, "", social::SocialUser{fresh.id, fresh.name, fresh.accessToken, "", ""}});
    f.Frames(3);
    ASSERT_EQ(relogin->value, CloudActionResult::Success);
    ASSERT_TRUE(f.auth->Connected().Value());
    // The Logout above may already have been counted, so the unlink is measured as a difference of
    // one.
    const int logouts = f.sdk->logouts;
    auto unlink = Watch(f.facebook->UnlinkAccount());
    f.Frames(3);
    ASSERT_TRUE(unlink->Resolved()) << unlink->error;
    EXPECT_FALSE(f.facebook->IsLinked());
    EXPECT_EQ(f.sdk->logouts, logouts + 1);
    EXPECT_FALSE(f.Server().PlayerOfSocialId("T1", ann.id));
    auto again = Watch(f.facebook->UnlinkAccount());
    EXPECT_EQ(again->error, "Facebook account not linked!");
}

TEST(SocialLogin, LinkingSignsInToTheSocialNetworkFirstAndRefusalsPassThrough) {
    SocialFixture f(true);
    auto link = Watch(f.facebook->LinkAccount());
    f.Frames(1);
    // Nobody is signed in, so the link request waits on the SDK before it can go to the server.
    ASSERT_EQ(f.sdk->Pending(), 1u);
    auto bob = f.Server().SocialSignIn("Bob");
    f.sdk->Answer({true, false, "", social::SocialUser{bob.id, bob.name, bob.accessToken, "", ""}});
    f.Frames(3);
    ASSERT_TRUE(link->Resolved()) << link->error;
    EXPECT_EQ((*link->value)->Id, bob.id);
    EXPECT_TRUE(f.facebook->IsLinked());
    EXPECT_EQ(f.Server().PlayerOfSocialId("T1", bob.id), f.auth->Profile()->Id());

    // Another player cannot take Bob's social account; a declined sign-in rejects without a message.
    // (g has a server of its own: Bob's account there is held by a first player.)
    SocialFixture g(true, "Bob");
    {
        // A second player claims Bob's account by direct server calls, so the client under test
        // learns of it only from the refusal.
        auto holder = ServerLogin(g.Server(), "OTHER-DEVICE");
        platform::sdk::backend::Json linkRequest =
            platform::sdk::backend::LinkFacebookAccountRequest{g.account.accessToken, false};
        ASSERT_FALSE(g.Server().Handle(holder, calls::kLinkFacebookAccount, linkRequest).error);
    }
    auto taken = Watch(g.facebook->LinkAccount());
    g.Frames(3);
    EXPECT_EQ(taken->error, "the social account belongs to another player");
    // Without this the module would still offer Bob and the link would not ask for a sign-in that
    // can be declined.
    g.facebookModule->Logout();
    auto declined = Watch(g.facebook->LinkAccount());
    g.Frames(1);
    g.sdk->Answer({false, true, "Sign-in cancelled", std::nullopt});
    g.Frames(1);
    // An empty error is also the initial state of an Outcome, so the rejection has to be checked
    // first for the empty text to mean anything. The SDK's own "Sign-in cancelled" is not passed
    // on.
    EXPECT_TRUE(declined->Rejected());
    EXPECT_EQ(declined->error, "");
}

TEST(SocialLogin, TheEmbeddedSignInAnswersLaterWithADirectoryToken) {
    std::vector<std::function<void()>> later;
    std::function<void(std::optional<std::string>)> answerName;
    platform::sdk::backend::EmbeddedBackendServer server;
    social::EmbeddedSocialLogin login(
        [&answerName](auto answer) { answerName = std::move(answer); },
        [&server](const std::string& name) {
            auto account = server.SocialSignIn(name);
            return social::SocialUser{account.id, account.name, account.accessToken, "", ""};
        },
        [&later](std::function<void()> action) { later.push_back(std::move(action)); });
    auto results = std::make_shared<std::vector<social::SocialLoginResult>>();
    auto keep = [results](const social::SocialLoginResult& r) { results->push_back(r); };

    login.Login(keep);
    login.Login(keep);  // refused while the first waits for its name
    ASSERT_TRUE(answerName);
    answerName(std::string("Ann"));
    EXPECT_TRUE(results->empty());
    for (auto& action : later) action();
    // The refusal of the second call was queued first and Ann's answer after the name arrived, so
    // the refusal is result 0 and the success result 1.
    ASSERT_EQ(results->size(), 2u);
    EXPECT_FALSE((*results)[0].success);
    ASSERT_TRUE((*results)[1].success);
    EXPECT_EQ((*results)[1].user->name, "Ann");
    EXPECT_EQ(login.CurrentUser()->accessToken, (*results)[1].user->accessToken);
    // The loop below would otherwise run the two earlier actions again, and the count would not
    // stop at three.
    later.clear();

    login.Login(keep);
    answerName(std::nullopt);
    for (auto& action : later) action();
    ASSERT_EQ(results->size(), 3u);
    EXPECT_TRUE((*results)[2].cancelled);
}

}  // namespace
