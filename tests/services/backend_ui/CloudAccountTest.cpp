// The cloud-account window, the cloud-save pop-up, the connection panel and the social buttons from
// their shipped templates over the embedded server: every flow ends with the loading panel down,
// login failures and rejections included.
#include <gtest/gtest.h>

#include "AccountUiFixture.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "platform/sdk/social/FakeSocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/backend/social/PlayfabFacebookManager.h"
#include "services/backend/social/SocialLoginModule.h"
#include "services/backend/ui/CloudManagerWindow.h"
#include "services/backend/ui/ConnectionPanel.h"
#include "services/backend/ui/FacebookButtons.h"
#include "ui/adapters/IInputText.h"
#include "ui/lists/ElementSet.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/standard/PopUpMessage.h"
#include "ui/standard/PopUpWindow.h"

namespace {

using namespace accountuitest;
using qorvane::utils::ui::CloudManagerWindow;
using qorvane::utils::ui::CloudSaveValueDescription;
using qorvane::utils::ui::ConnectionPanel;
using qorvane::utils::ui::FacebookLoginButton;
using qorvane::utils::ui::LinkFacebookButton;
using qorvane::utils::ui::SyncCloudSaveWindowPopUp;
using vantor::utils::ui::EnterTextWindow;
using vantor::utils::ui::PopUpMessage;
using vantor::utils::ui::PopUpWindow;
namespace social = platform::sdk::social;

// The smallest save the window can download and show: one value for the rows and one timestamp.
// Describe gives the record its field names, which lets a save go up to the server and come back
// as this type.
class AccountSave : public vantor::core::ICloudSave {
public:
    static constexpr std::string_view kTypeName = "Tests.Account.AccountSave";
    static constexpr std::string_view kModuleName = "Tests.Account";
    static void Describe(platform::json::RecordBuilder<AccountSave>& record) {
        record.Field("coins", &AccountSave::coins).Field("savedAt", &AccountSave::savedAt);
    }
    // The name is a localization key, not display text: "#coins" appears in the pop-up's row as
    // "Coins".
    std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
        return {{"#coins", std::to_string(coins)}};
    }
    // In seconds, on the same scale as the fixture's clock; the pop-up turns the difference from
    // now into minutes.
    int64_t SaveTimestamp() const override { return savedAt; }
    int32_t coins = 0;
    int64_t savedAt = 0;
};

// The full setting for the account widgets: logged-in backend, localization, shipped windows and,
// after StartSocial, the social modules. Tests call StartSocial before Open, because Open hands
// the window whatever `facebook` holds at that moment.
struct Account : AccountUiFixture {
    std::shared_ptr<TextsLocalization> texts = std::make_shared<TextsLocalization>();
    std::shared_ptr<social::FakeSocialLogin> sdk = std::make_shared<social::FakeSocialLogin>();
    std::shared_ptr<qorvane::playfab::SocialLoginModule> socialModule;
    std::shared_ptr<qorvane::playfab::PlayfabFacebookManager> facebook;
    CloudManagerWindow* window = nullptr;
    // Filled by the OnSyncCloudSave callback that Open passes, so its size tells how many times a
    // save was handed over for use.
    std::vector<std::shared_ptr<vantor::core::ICloudSave>> applied;

    Account() {
        platform::json::DescribeRecord<AccountSave>(platform::reflect::TypeRegistry::Default());
        // Keys left out of this table show up unchanged, which is why some tests expect texts such
        // as "#too_short" or "#AccountNotFound".
        texts->texts = {{"#Timeout", "Too slow"},
                        {"#UnknownError", "It failed"},
                        {"#online", "Online"},
                        {"#offline", "Offline"},
                        {"#saved", "Saved"},
                        {"#minutes", "{0} min"},
                        {"#ago", "ago"},
                        {"#coins", "Coins"},
                        {"connecting", "Connecting"},
                        {"connection_lost", "Lost"},
                        {"#unlink_account", "Unlink"},
                        {"#link_account", "Link"},
                        {"#login", "Log in"},
                        {"#logout", "Log out"}};
        vantor::core::AppLookups::Hooks hooks;
        hooks.localization = [this]() -> std::shared_ptr<vantor::core::ILocalizationManager> { return texts; };
        vantor::core::AppLookups::Install(std::move(hooks));
        // The widgets find the windows manager through the App.
        b.app.windows = std::shared_ptr<vantor::core::IModule>(std::shared_ptr<vantor::core::IModule>(), manager);
        // Three frames let the first login finish, so tests begin logged in and connected and log
        // out or disconnect when they need another state.
        b.StartAuth();
        b.Frames(3);
        Shipped<CloudManagerWindow>("Windows/CloudManagerWindow", "backend/cloud_manager_window.json");
        Shipped<SyncCloudSaveWindowPopUp>("Windows/SyncCloudSaveWindowPopUp", "backend/sync_cloud_save_pop_up.json");
        Shipped<PopUpWindow>("Windows/PopUpWindow", "ui/windows/popup_window.json");
        Shipped<PopUpMessage>("PopUpMessage", "ui/windows/popup_message.json");
        Shipped<EnterTextWindow>("Windows/EnterTextWindow", "ui/windows/enter_text_window.json");
        // Runs after the Shipped calls, once the templates are registered under the addresses the
        // windows are shown by.
        Init();
    }
    ~Account() override {
        // The arguments hold shared pointers to the modules and a callback that captures this
        // fixture. They are emptied here because the window belongs to a base part, which is
        // destroyed after Account's own members.
        if (window) window->Arguments = {};
        // This pointer was made with an empty owner, so it does not keep the windows manager
        // alive. The backend part outlives the windows part, and the app would be left pointing at
        // a destroyed manager.
        b.app.windows.reset();
    }

    // The social module (signed in as `name` when given) and the account-link module.
    void StartSocial(const std::string& name = "") {
        // As the module reads the SDK's user at its start, the user must be in place before Init.
        // With an empty name the SDK starts signed out.
        if (!name.empty()) {
            auto account = b.Server().SocialSignIn(name);
            sdk->user = social::SocialUser{account.id, account.name, account.accessToken, "", ""};
        }
        socialModule = std::make_shared<qorvane::playfab::SocialLoginModule>(
            std::make_shared<HeldConfigLink>(std::make_shared<qorvane::playfab::SocialLoginConfig>()));
        socialModule->SetSdk(sdk);
        socialModule->SetUp(&b.app);
        socialModule->Init();
        b.app.AddReady(socialModule);
        facebook =
            std::make_shared<qorvane::playfab::PlayfabFacebookManager>(std::make_shared<HeldConfigLink>(b.authConfig));
        facebook->SetDeviceIdentity(b.identity);
        facebook->SetPlatform({platform::device::RuntimePlatform::Android, false});
        facebook->SetUp(&b.app);
        facebook->Init();
        b.app.AddReady(facebook);
    }
    void Open() {
        CloudManagerWindow::Args args;
        args.Manager = b.auth;
        args.Facebook = facebook;
        // Tells the window which type to read a downloaded save into; the download test relies on
        // getting an AccountSave back.
        args.CloudSaveType = vantor::core::CloudSaveType::Of<AccountSave>();
        args.OnSyncCloudSave = [this](std::shared_ptr<vantor::core::ICloudSave> save) { applied.push_back(save); };
        // `window` is set from the promise and not from a return value, so it can be used only
        // after the Pump below has let the window open.
        manager->Show<CloudManagerWindow, CloudManagerWindow::Args>(args)->Done(
            [this](CloudManagerWindow* w) { window = w; });
        Pump();
        // A fatal assertion in a helper leaves just the helper, not the test that called it. The
        // same holds for Click and Place.
        ASSERT_TRUE(window && window->IsShown());
    }
    // Raises the button's event directly, so no pointer or layout is involved and a hidden button
    // would react as well. Tests check visibility separately for that reason.
    void Click(const platform::Ref<platform::ui::Button>& button) {
        ASSERT_TRUE(button.Get());
        button->onClick.Raise();
    }
    bool Loading() { return Active(window->loadingPanel.Get()); }
    // Null both when there is no such window and when it exists but is hidden, so one check covers
    // "not on screen". A link picks the window by its own reference instead of by type alone.
    template <typename T>
    T* Shown(const vantor::core::WindowLink* link = nullptr) {
        T* w = Fetch<T>(link);
        return w && w->IsShown() ? w : nullptr;
    }
    // The placeholder text makes a missing pop-up fail a comparison with a readable message
    // instead of dereferencing null.
    std::string PopUpText() {
        auto* popUp = Shown<PopUpWindow>();
        return popUp ? popUp->messageText.Text() : "(no pop-up)";
    }
    // Does nothing but pump when no pop-up is shown. Closing matters between steps, since a pop-up
    // left open would satisfy the next PopUpText check with old text.
    void ClosePopUp() {
        if (auto* popUp = Shown<PopUpWindow>()) popUp->OnOkayClicked();
        Pump();
    }
    size_t Renames() { return b.Count(calls::kUpdateUserTitleDisplayName); }
};

TEST_F(Account, PlayNowHidesTheWindowWhateverTheLoginGives) {
    b.auth->Logout();
    struct Case {
        const char* what;
        sdk::BackendFault fault;
    };
    // Both faults last for one use, so each round's failure is spent by its own login. The player
    // stays logged out after round one, and round two opens on the login panel again.
    for (const Case& c :
         {Case{"refused", {.failCode = 1123, .uses = 1}}, Case{"no payload", {.emptyPayload = true, .uses = 1}}}) {
        SCOPED_TRACE(c.what);
        Open();
        EXPECT_TRUE(Active(window->loginPanel.Get()));
        EXPECT_FALSE(Active(window->profilePanel.Get()));
        b.Client().AddFault(calls::kLoginWithCustomId, c.fault);
        Click(window->playNowButton);
        // Checked before any frame runs: the click itself must raise the loading panel.
        EXPECT_TRUE(Loading());
        Pump();
        EXPECT_FALSE(window->IsShown());
        EXPECT_FALSE(Loading());
    }
}

TEST_F(Account, ConnectShowsTheResultsPopUpOrTheProfileOnlineAndNeverLeavesLoadingUp) {
    // Logged in from the save, without a connection.
    b.auth->NotifyAboutDisconnect();
    // A profile exists without a connection, so the window shows the profile panel with "Offline",
    // offers Connect, and hides what needs the server.
    Open();
    EXPECT_TRUE(Active(window->profilePanel.Get()));
    EXPECT_EQ(window->connectionStatusText.Text(), "Offline");
    EXPECT_EQ(window->connectionStatusText.Value()->Color(), window->offlineStatusColor);
    EXPECT_TRUE(Active(window->connectButton->gameObject()));
    EXPECT_FALSE(Active(window->downloadCloudSaveButton->gameObject()));
    EXPECT_FALSE(Active(window->linkFacebookButton->gameObject()));

    // The server answers after the login's 5 s: Timeout.
    b.Client().AddFault(calls::kLoginWithCustomId, {.delaySeconds = 8, .uses = 1});
    Click(window->connectButton);
    EXPECT_TRUE(Loading());
    EXPECT_FALSE(Active(window->connectButton->gameObject()));
    // 120 steps of 0.05 s make 6 s: past the login's 5 s limit, yet before the server's answer at
    // 8 s. Pump alone covers 2 s and would stop too early.
    for (int i = 0; i < 120; ++i) Step(1, 0.05f);
    EXPECT_EQ(PopUpText(), "Too slow");
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(Active(window->connectButton->gameObject()));
    // Closing pumps 2 s more, which brings the total to the 8 s of the delayed answer. A late
    // answer can still connect, so the next part disconnects again before it clicks.
    ClosePopUp();

    // A login that rejects (no payload) shows the unknown error, and loading goes.
    b.auth->NotifyAboutDisconnect();
    b.Client().AddFault(calls::kLoginWithCustomId, {.emptyPayload = true, .uses = 1});
    Click(window->connectButton);
    Pump();
    EXPECT_EQ(PopUpText(), "It failed");
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(Active(window->connectButton->gameObject()));
    ClosePopUp();

    // The earlier faults are used up, so this login is an ordinary one and must end online without
    // a pop-up.
    Click(window->connectButton);
    Pump();
    EXPECT_FALSE(Shown<PopUpWindow>());
    EXPECT_EQ(window->connectionStatusText.Text(), "Online");
    EXPECT_EQ(window->connectionStatusText.Value()->Color(), window->onlineStatusColor);
    EXPECT_FALSE(Active(window->connectButton->gameObject()));
    EXPECT_TRUE(Active(window->downloadCloudSaveButton->gameObject()));
}

TEST_F(Account, ChangeNameAsksThroughTheTextEntryAndShortNamesNeverReachTheBackend) {
    b.auth->NotifyAboutDisconnect();
    Open();
    Click(window->changeNameButton);
    Pump();
    // Without a connection the click opens no text entry, so no name can be typed that could not
    // be sent.
    EXPECT_FALSE(Shown<EnterTextWindow>(window->enterTextWindow.get()));

    b.Client().SetOffline(false);
    Click(window->connectButton);
    Pump();
    const std::string before = b.auth->Profile()->DisplayName().value_or("");
    Click(window->changeNameButton);
    Pump();
    // Looked up through the window's own link, the one it opens the entry with.
    auto* entry = Shown<EnterTextWindow>(window->enterTextWindow.get());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title.Text(), "#enter_name");
    EXPECT_EQ(entry->Arguments.characherLimit, 12);
    EXPECT_EQ(entry->Arguments.minCharsAmount, 3);
    EXPECT_EQ(entry->textField.Value()->Text(), before);

    // Two characters, one under the minimum of 3. The entry must stay open after the refusal,
    // since the same `entry` takes the next name.
    entry->textField.Value()->SetText("ab");
    entry->confirmButton->onClick.Raise();
    // Six steps are 0.3 s; a full Pump of 2 s would miss the message.
    Step(6);  // the message closes itself after a second
    ASSERT_TRUE(Shown<PopUpMessage>());
    EXPECT_EQ(Shown<PopUpMessage>()->messageText.Text(), "#too_short");
    EXPECT_EQ(Renames(), 0u);

    // A name with markup is stored and shown as typed.
    const std::string name = "<b>Bo</b>";
    // Nine characters with the tags, so it fits the limits of 3 and 12.
    entry->textField.Value()->SetText(name);
    entry->confirmButton->onClick.Raise();
    EXPECT_TRUE(Loading());
    Pump();
    EXPECT_EQ(Renames(), 1u);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(window->profileNameText.Text(), name);
    // Plain reads the text after markup parsing. Equality here means the tags are displayed as
    // characters; if they were taken as formatting, only "Bo" would be left.
    EXPECT_EQ(Plain(window->profileNameText), name);
}

TEST_F(Account, DownloadShowsTheCloudSaveAndOnlySyncAppliesIt) {
    Open();
    // Nothing in the cloud yet.
    Click(window->downloadCloudSaveButton);
    Pump();
    EXPECT_EQ(PopUpText(), "It failed");
    EXPECT_FALSE(Loading());
    ClosePopUp();

    AccountSave save;
    save.coins = 120;
    // 90 s ago gives "1 min": whole minutes, rounded down. The few seconds pumped before the
    // pop-up is read leave it short of two.
    save.savedAt = b.clock->Now().Value() - 90;
    Watch(b.auth->UploadSaveData(save));
    b.Frames(3);
    Click(window->downloadCloudSaveButton);
    Pump();
    EXPECT_FALSE(Loading());
    auto* popUp = Shown<SyncCloudSaveWindowPopUp>();
    ASSERT_TRUE(popUp);
    // One row for each pair from GetValuesDescription, so a single row here.
    auto rows = popUp->cloudSaveValues->GetActiveElements<CloudSaveValueDescription>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->nameText.Text(), "Coins");
    EXPECT_EQ(rows[0]->valueText.Text(), "120");
    EXPECT_EQ(popUp->saveTimestampText.Text(), "Saved 1 min ago");

    // Closed without syncing: nothing applied; the sync button applies the save.
    popUp->HandleCloseButtonClick();
    Pump();
    EXPECT_TRUE(applied.empty());
    Click(window->downloadCloudSaveButton);
    Pump();
    ASSERT_TRUE(Shown<SyncCloudSaveWindowPopUp>());
    Shown<SyncCloudSaveWindowPopUp>()->syncCloudSaveButton->onClick.Raise();
    Pump();
    ASSERT_EQ(applied.size(), 1u);
    // The cast succeeds only if the save came back as the type given in Open; the 120 has made the
    // trip to the server and back.
    EXPECT_EQ(std::dynamic_pointer_cast<AccountSave>(applied[0])->coins, 120);
    EXPECT_FALSE(Shown<SyncCloudSaveWindowPopUp>());
}

TEST_F(Account, SocialLoginFromTheWindowAndItsFailures) {
    b.auth->Logout();
    StartSocial("Ann");
    Open();
    // The backend refuses the token: the pop-up of its result.
    b.Server().RevokeSocialToken(sdk->user->accessToken);
    // The SDK still holds the revoked token, so the request goes out without a new sign-in and the
    // server refuses it.
    Click(window->loginToFacebookButton);
    Pump();
    EXPECT_EQ(PopUpText(), "#AccountNotFound");
    EXPECT_FALSE(Loading());
    ClosePopUp();

    // Signed in anew: the login asks the social network first.
    socialModule->Logout();
    Click(window->loginToFacebookButton);
    Pump();
    // A new sign-in yields a new token; the revoked one would be refused again.
    auto fresh = b.Server().SocialSignIn("Ann");
    ASSERT_TRUE(sdk->Answer({true, false, "", social::SocialUser{fresh.id, fresh.name, fresh.accessToken, "", ""}}));
    // Loading must last through the whole wait for the social network, here the 2 s already
    // pumped, and not just through the server call.
    EXPECT_TRUE(Loading());
    Pump();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(facebook->IsLinked());
}

// ---- the connection panel ----

struct Panel : Account {
    ConnectionPanel* panel = nullptr;
    platform::GameObject* scene = nullptr;
    // The panel is part of a scene and not a window, so it is built under a plain root instead of
    // being registered as a template. Fields are read before Activate, so the component wakes with
    // its references set.
    void Place() {
        auto document = testsupport::ReadContentJson("backend/connection_panel.json");
        ASSERT_TRUE(document);
        scene = platform::GameObject::Create<platform::ui::RectTransform>("Scene");
        platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), "UI/ConnectionPanel");
        platform::GameObject* root = reader.AddRoot(*document, &scene->transform());
        reader.ReadFields();
        reader.Activate();
        panel = root->GetComponent<ConnectionPanel>();
        ASSERT_TRUE(panel);
        // Gives the new panel frames to settle before a test reads its state.
        Step(2);
    }
    std::string Status() { return panel->statusText.Text(); }
    bool Connecting() { return Active(panel->connectingIcon->gameObject()); }
    bool ReconnectShown() { return Active(panel->reconnectButton->gameObject()); }
};

TEST_F(Panel, ReconnectShowsConnectingOnlyWhileALoginReallyRuns) {
    Place();
    ASSERT_TRUE(panel->Cloud());
    EXPECT_TRUE(Active(panel->connectedState[0].Get()));
    EXPECT_FALSE(Active(panel->disconnectedState[0].Get()));
    // Connected: the login answers at once without an attempt.
    int attempts = 0;
    b.auth->OnLoginAttempt().Subscribe([&attempts] { ++attempts; });
    panel->reconnectButton->onClick.Raise();
    // The status stays "Lost" because that is the panel's idle text; while connected, the
    // disconnected part that it belongs to is simply hidden.
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(Status(), "Lost");
    EXPECT_TRUE(ReconnectShown());
    EXPECT_FALSE(Connecting());

    // `idleBy` is when the panel must be idle again. At scale 2, 5 s of game time pass in 2.5 s;
    // at scale 0 game time stands still and the login's own 5 s decide.
    struct Case {
        float timeScale;
        double idleBy;  // unscaled seconds
    };
    // Game time runs: idle after 5 s of it. Frozen: idle only when the login answers (its 5 s of
    // real time), however slow the server is.
    for (const Case& c : {Case{2, 2.5}, Case{0, 5}}) {
        SCOPED_TRACE(c.timeScale);
        b.auth->NotifyAboutDisconnect();
        EXPECT_FALSE(Active(panel->connectedState[0].Get()));
        EXPECT_TRUE(Active(panel->disconnectedState[0].Get()));
        b.Client().AddFault(calls::kLoginWithCustomId, {.delaySeconds = 8, .uses = 1});
        platform::Time::SetTimeScale(c.timeScale);
        panel->OnReconnectClick();
        EXPECT_EQ(Status(), "Connecting");
        EXPECT_TRUE(Connecting());
        EXPECT_FALSE(ReconnectShown());
        // Stops two frames short of the limit: 2.5 / 0.05 - 2 = 48 frames, or 98 for 5 s. The four
        // frames after it end two past the limit, so the change is pinned to a narrow span.
        const int frames = static_cast<int>(c.idleBy / 0.05) - 2;
        Step(frames);
        EXPECT_EQ(Status(), "Connecting");
        Step(4);
        EXPECT_EQ(Status(), "Lost");
        EXPECT_FALSE(Connecting());
        EXPECT_TRUE(ReconnectShown());
        // The time scale is global, so it is restored before the next round and the next test. The
        // 200 steps are 10 s, enough for the answer delayed by 8 s, and the next round starts
        // connected.
        platform::Time::SetTimeScale(1);
        Step(200);  // the late answer connects
    }
}

TEST_F(Panel, WithoutTheLoginModuleThePanelHidesItself) {
    ModulesApp empty;
    // Must come before Place, as the panel looks for the login module when it starts.
    qorvane::utils::ui::AccountUi::SetApp(&empty);
    Place();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // `empty` is a local, so the global pointer has to leave it before the test returns.
    qorvane::utils::ui::AccountUi::SetApp(&b.app);
}

// ---- the social buttons ----

TEST_F(Account, WithoutSocialModulesTheLoginButtonIsInertAndTheLinkButtonHidden) {
    auto document = testsupport::ReadContentJson("backend/facebook_login_button.json");
    ASSERT_TRUE(document);
    auto* scene = platform::GameObject::Create<platform::ui::RectTransform>("Scene");
    platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), "UI/FacebookLoginButton");
    auto* login = reader.AddRoot(*document, &scene->transform())->GetComponent<FacebookLoginButton>();
    reader.ReadFields();
    reader.Activate();
    Step(2);
    ASSERT_TRUE(login);
    // The text before the click is kept for comparison, so the test does not depend on what the
    // template says.
    const std::string text = login->statusText.Text();
    login->Click();
    Pump();
    EXPECT_EQ(login->statusText.Text(), text);
    EXPECT_FALSE(login->Facebook());

    Open();
    // StartSocial was not called, so Open passed a null `facebook`. The connection is up, which
    // leaves the missing manager as the reason for hiding the button.
    EXPECT_FALSE(window->linkFacebookButton->gameObject()->activeSelf());
}

TEST_F(Account, TheLinkButtonLinksOnceAndShowsFailuresAsTheyCome) {
    StartSocial("Ann");
    Open();
    LinkFacebookButton* link = window->linkFacebookButton.Get();
    ASSERT_TRUE(link->gameObject()->activeSelf());
    EXPECT_EQ(link->statusText.Text(), "Link");
    EXPECT_FALSE(link->statusCheckmark->activeSelf());

    // A link that fails shows the failure's text unchanged and the content again.
    b.Client().AddFault(calls::kLinkFacebookAccount, {.failCode = 1000, .failMessage = "boom", .uses = 1});
    // The fault has one use: this click fails and the next link goes through.
    link->Click();
    Pump();
    EXPECT_EQ(PopUpText(), "boom");
    EXPECT_FALSE(link->Loading());
    EXPECT_TRUE(link->contentRoot->activeSelf());
    EXPECT_EQ(link->statusText.Text(), "Link");
    ClosePopUp();

    // Taken after the failed attempt, so the difference below covers just the two clicks that
    // follow.
    const size_t before = b.Count(calls::kLinkFacebookAccount);
    link->Click();
    EXPECT_TRUE(link->Loading());
    EXPECT_FALSE(link->contentRoot->activeSelf());
    // A second click only drops the loading look; the request goes on.
    link->Click();
    EXPECT_FALSE(link->Loading());
    Pump();
    EXPECT_EQ(b.Count(calls::kLinkFacebookAccount), before + 1);
    EXPECT_EQ(link->statusText.Text(), "Unlink");
    EXPECT_EQ(link->nameText.Text(), "Ann");
    EXPECT_TRUE(link->statusCheckmark->activeSelf());

    // The account is linked now, so the same button unlinks it and the name is cleared with it.
    link->Click();
    Pump();
    EXPECT_EQ(link->statusText.Text(), "Link");
    EXPECT_EQ(link->nameText.Text(), "");
    EXPECT_FALSE(facebook->IsLinked());
}

TEST_F(Account, TheLoginButtonFollowsTheSocialLogin) {
    StartSocial("Ann");
    auto* scene = platform::GameObject::Create<platform::ui::RectTransform>("Scene");
    auto* root = platform::GameObject::Create<platform::ui::RectTransform>("Login", &scene->transform());
    // Inactive while it is assembled, so the button starts up only after its texts and checkmark
    // are assigned; started earlier, it would have nowhere to show its first state.
    root->SetActive(false);
    auto* status = Label(&root->transform(), "Status");
    auto* name = Label(&root->transform(), "Name");
    auto* check = Child(&root->transform(), "Check");
    auto* login = root->AddComponent<FacebookLoginButton>();
    login->statusText.SetTarget(status);
    login->nameText.SetTarget(name);
    login->statusCheckmark.Reset(check);
    root->SetActive(true);
    ASSERT_TRUE(login->Facebook());
    EXPECT_EQ(login->statusText.Text(), "Log out");
    EXPECT_EQ(login->nameText.Text(), "Ann");
    EXPECT_TRUE(check->activeSelf());

    // Logging out takes effect within the click, so the texts are checked without a Pump. The next
    // click has to ask the SDK and waits for an Answer.
    login->Click();
    EXPECT_EQ(login->statusText.Text(), "Log in");
    EXPECT_EQ(login->nameText.Text(), "");
    EXPECT_FALSE(check->activeSelf());

    login->Click();
    Pump();
    ASSERT_EQ(sdk->Pending(), 1u);
    // A name that never arrives keeps "..." (the social module's own name is known at once).
    auto bob = b.Server().SocialSignIn("Bob");
    sdk->Answer({true, false, "", social::SocialUser{bob.id, bob.name, bob.accessToken, "", ""}});
    Pump();
    EXPECT_EQ(login->statusText.Text(), "Log out");
    EXPECT_EQ(login->nameText.Text(), "Bob");
    // A hand-made profile whose name promise is never settled, passed straight to UpdateProfile to
    // hold the button in its waiting state.
    auto pending = std::make_shared<qorvane::core::FacebookProfile>();
    pending->Name = Promise<std::string>::Create();
    login->UpdateProfile(pending);
    EXPECT_EQ(login->nameText.Text(), "...");
}

}  // namespace

namespace {

// The question is checked but not confirmed, so the test opens no page. HasOkayCallback shows that
// confirming would lead on to an action.
TEST_F(Account, TheWebButtonAsksBeforeTheLoginModuleOpensThePlayersPage) {
    auto* scene = platform::GameObject::Create<platform::ui::RectTransform>("Scene");
    auto* button = scene->AddComponent<qorvane::utils::ui::CloudAuthButton>();
    platform::ui::PointerEventData click;
    button->OnPointerClick(click);
    Pump();
    // Matches only the fixed start of the message, up to the opening tag; what follows is left
    // unchecked.
    EXPECT_NE(PopUpText().find("You are about to leave the game to <b>"), std::string::npos) << PopUpText();
    EXPECT_TRUE(Shown<PopUpWindow>()->HasOkayCallback());
}

}  // namespace
