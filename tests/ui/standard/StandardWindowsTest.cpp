// Standard windows: the pop-up's confirm callback, the text-entry length rule, the dialog's answer
// and the reconnect window's attempts on game time.
#include <gtest/gtest.h>

#include "kernel/timer/CoroutineTimer.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/windows/LocalizedWindowsFixture.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/ButtonWrapper.h"
#include "ui/adapters/InputTextWrapper.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/standard/DialogWindow.h"
#include "ui/standard/LanguageSelectorWindow.h"
#include "ui/standard/EnterTextWindow.h"
#include "ui/standard/PopUpMessage.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/standard/ReconnectWindow.h"
#include "ui/standard/StandardWindowTypes.h"

using namespace wintest;
using namespace vantor::utils::ui;

namespace {

// The default registry is shared by all tests in the process and this runs in each fixture's
// constructor, so a record is added only when Find has no entry for the type. The second test of a
// run finds all three and adds nothing.
void RegisterAdapterTypesForTests() {
    auto& r = platform::reflect::TypeRegistry::Default();
    if (!r.Find<qorvane::utils::ui::RichTextWrapper>())
        platform::json::RegisterRecord<qorvane::utils::ui::RichTextWrapper>(r).Base<platform::Component>();
    if (!r.Find<vantor::utils::ui::ButtonWrapper>())
        platform::json::RegisterRecord<vantor::utils::ui::ButtonWrapper>(r).Base<platform::ui::Button>();
    if (!r.Find<vantor::utils::ui::InputTextWrapper>())
        platform::json::RegisterRecord<vantor::utils::ui::InputTextWrapper>(r).Base<platform::ui::InputField>();
}

struct StandardFixture : LocalizedWindowsFixture {
    StandardFixture() {
        RegisterStandardWindowTypes();
        RegisterAdapterTypesForTests();
    }
    platform::ui::Button* MakeButton(Window* prefab, const std::string& name) {
        return Child(prefab, name)->AddComponent<vantor::utils::ui::ButtonWrapper>();
    }
    static std::string TextOf(const GenericText& field) { return field.Text(); }
};

}  // namespace

// The PopP batch is still animating when the pop-up is requested, so Done receives the window and
// sets OnOkay before the pop-up's own show begins. The start of that show must leave the stored
// callback in place, while a later request without a callback must clear it.
TEST_F(StandardFixture, PopUpKeepsAConfirmCallbackGivenBeforeItsShowStarts) {
    PopUpWindow* prefab = Template<PopUpWindow>(false, false);
    prefab->messageText.SetTarget(Label(prefab, "Message"));
    prefab->okayButton.Reset(MakeButton(prefab, "Okay"));
    prefab->cancelButton.Reset(MakeButton(prefab, "Cancel"));
    Template<PopP>(false);
    Init();
    ShowNow<PopP>();  // a batch animates
    int confirmed = 0;
    manager->Show<PopUpWindow, std::string>(std::string("open_link"))->Done([&](PopUpWindow* w) {
        w->OnOkay([&] { ++confirmed; });
    });
    Settle();
    PopUpWindow* w = Fetch<PopUpWindow>();
    ASSERT_TRUE(w->IsShown());
    EXPECT_EQ(TextOf(w->messageText), "en:open_link");
    // The cancel button appears only while a confirm callback is stored; the plain request below
    // leaves just the okay button.
    EXPECT_TRUE(w->cancelButton->gameObject()->activeSelf());
    w->okayButton->onClick.Raise();
    // The callback runs inside Raise, so the count is already 1 here, while closing needs the
    // frames of the Settle that follows.
    EXPECT_EQ(confirmed, 1);
    Settle();
    EXPECT_FALSE(w->IsShown());

    // A plain request forgets the old callback: one button that only closes.
    manager->Show<PopUpWindow, std::string>(std::string("thanks"));
    Settle();
    // w still points to the window of the first show. It is read again without a new Fetch, so
    // both requests have to be served by the same instance, which is how an old callback could
    // leak into the second.
    EXPECT_FALSE(w->cancelButton->gameObject()->activeSelf());
    EXPECT_FALSE(w->HasOkayCallback());
    w->okayButton->onClick.Raise();
    Settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(w->IsShown());
}

// One window is shown four times with a minimum of 3, and each case types a text and confirms. An
// accepted text resolves the promise and closes the window; a short one leaves the promise open
// and the window up, and brings a PopUpMessage.
TEST_F(StandardFixture, EnterTextCountsUtf16UnitsAgainstTheMinimum) {
    EnterTextWindow* prefab = Template<EnterTextWindow>(false, false, "Windows/EnterText");
    GameObject* field = Child(prefab, "Field");
    field->AddComponent<platform::ui::Text>();
    prefab->textField.SetTarget(field);
    field->AddComponent<vantor::utils::ui::InputTextWrapper>();
    prefab->title.SetTarget(Label(prefab, "Title"));
    prefab->confirmButton.Reset(MakeButton(prefab, "Confirm"));
    PopUpMessage* message = Template<PopUpMessage>(false, false);
    message->messageText.SetTarget(Label(message, "Message"));
    // With 0 the message is still up after Settle, which lets the refused cases read its text and
    // obliges them to hide it themselves.
    message->showDuration = 0;
    Init();
    WindowLink link("Windows/EnterText");
    struct Case {
        const char* text;
        bool accepted;
    };
    // Lengths in UTF-16 units: "abc" is 3; "a" plus an emoji is 1 + 2 = 3, since the emoji takes a
    // surrogate pair; "ab" is 2; two accented letters are 2. Counting UTF-8 bytes would accept the
    // last one with 4, and counting code points would refuse the second with 2.
    for (const Case& c : {Case{"abc", true}, Case{"a\xF0\x9F\x98\x80", true}, Case{"ab", false}, Case{"\xC3\xA9\xC3\xA9", false}}) {
        SCOPED_TRACE(c.text);
        std::string answer = "(none)";
        manager->Show<EnterTextWindow, EnterTextArgs, std::string>(EnterTextArgs{"#rename", 12, 3, "old"}, &link)
            ->Done([&](const std::string& s) { answer = s; });
        Settle();
        EnterTextWindow* w = Fetch<EnterTextWindow>(&link);
        ASSERT_TRUE(w->IsShown());
        EXPECT_EQ(TextOf(w->title), "en:#rename");
        EXPECT_EQ(w->textField.Value()->Text(), "old");
        w->textField.Value()->SetText(c.text);
        w->confirmButton->onClick.Raise();
        Settle();
        // An accepted text may leave no message window at all, so null passes in that branch; a
        // refused one must have produced it.
        PopUpMessage* shownMessage = Fetch<PopUpMessage>();
        if (c.accepted) {
            EXPECT_EQ(answer, c.text);
            EXPECT_FALSE(w->IsShown());
            EXPECT_FALSE(shownMessage && shownMessage->IsShown());
        } else {
            EXPECT_EQ(answer, "(none)");
            EXPECT_TRUE(w->IsShown());
            ASSERT_NE(shownMessage, nullptr);
            EXPECT_TRUE(shownMessage->IsShown());
            EXPECT_EQ(TextOf(shownMessage->messageText), "en:#too_short");
            // Both windows are closed by hand after a refusal. A message left open would let the
            // next refused case pass on the old one.
            shownMessage->Hide();
            w->Hide();
            Settle();
        }
    }
}

// ShowDialog is called twice before the window opens. The second call replaces the first one's
// promise, so the buttons answer only "b" and the handler of "a" never runs.
TEST_F(StandardFixture, DialogAnswersItsLatestPromise) {
    DialogWindow* prefab = Template<DialogWindow>(false, false, "Windows/Dialog");
    prefab->messageText.SetTarget(Label(prefab, "Message"));
    prefab->yesButton.Reset(MakeButton(prefab, "Yes"));
    prefab->cancelButton.Reset(MakeButton(prefab, "Cancel"));
    Init();
    WindowLink link("Windows/Dialog");
    DialogWindow* w = Fetch<DialogWindow>(&link);
    ASSERT_NE(w, nullptr);
    int answers = 0;
    bool last = true;
    w->ShowDialog("a", "yes", "no")->Done([&](const bool&) { ++answers; });
    w->ShowDialog("b", "yes", "no")->Done([&](const bool& b) {
        ++answers;
        last = b;
    });
    EXPECT_EQ(TextOf(w->messageText), "en:b");
    w->Show();
    Settle();
    // Both buttons are pressed with no frame between. Cancel answers false first; the yes press
    // must neither count a second answer nor turn last back to true.
    w->cancelButton->onClick.Raise();
    w->yesButton->onClick.Raise();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(last);
}

// The window gets outcomes through the shared signal, true for a connection and false for a
// failure, and each click runs the attempt callback. An outcome is shown only once the connecting
// delay is over, so the test tries both orders: outcome before the end of the delay, then after
// it.
TEST_F(StandardFixture, ReconnectShowsEachAttemptsOwnOutcomeOnGameTime) {
    ReconnectWindow* prefab = Template<ReconnectWindow>(false, false);
    GameObject* button = Child(prefab, "Reconnect");
    button->AddComponent<vantor::utils::ui::ButtonWrapper>();
    prefab->reconnectButton.SetTarget(button);
    prefab->checkConnectionMessage.Reset(Child(prefab, "Check"));
    prefab->connectingMessage.Reset(Child(prefab, "Connecting"));
    prefab->successMessage.Reset(Child(prefab, "Success"));
    Init();
    auto signal = std::make_shared<Signal<bool>>();
    int attempts = 0;
    ReconnectWindow::Show(signal, [&] { ++attempts; }, manager);
    Settle();
    ReconnectWindow* w = Fetch<ReconnectWindow>();
    ASSERT_TRUE(w->IsShown());
    EXPECT_TRUE(log->Contains(LogLevel::Info, "showing reconnect window..."));
    auto active = [](const platform::Ref<GameObject>& o) { return o->activeSelf(); };

    // First attempt reports a failure within the delay: shown when the delay ends.
    w->OnReconnectClick();
    signal->Fire(false);
    EXPECT_TRUE(active(w->connectingMessage));
    Frames(25);  // > 3 s of game time
    EXPECT_TRUE(active(w->checkConnectionMessage));
    EXPECT_FALSE(active(w->successMessage));

    // Second attempt: game time stands still, so the delay does not pass.
    platform::Time::SetTimeScale(0);
    w->OnReconnectClick();
    // 25 frames exceed 3 s, so a frame is longer than 0.12 s and these 40 make over 4.8 s of real
    // time. A delay measured in real time would have ended by now.
    Frames(40);
    EXPECT_TRUE(active(w->connectingMessage));
    platform::Time::SetTimeScale(1);
    Frames(25);
    // The old failure is not shown again: the window waits for this attempt's outcome.
    EXPECT_TRUE(active(w->connectingMessage));
    EXPECT_FALSE(active(w->checkConnectionMessage));
    // The delay is already over, so this outcome appears at once, without a frame.
    signal->Fire(true);
    EXPECT_TRUE(active(w->successMessage));
    EXPECT_FALSE(active(w->checkConnectionMessage));
    EXPECT_TRUE(w->IsShown());
    Frames(7);  // < 1 s
    EXPECT_TRUE(w->IsShown());
    // The success message stays for about a second: after 7 frames the window is still up, and 2
    // more bring the time past 1.08 s, so it can close.
    Frames(2);
    Settle();
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(attempts, 2);
}

// WrapPromise runs the operation at once and opens the window when the predicate refuses the
// value. Traced: call 1 gives -1 and the window opens, the first click makes call 2, again -1, and
// the second click makes call 3, which returns the argument 7 and resolves the outer promise.
TEST_F(StandardFixture, WrapPromiseRetriesThroughTheWindowUntilASuccess) {
    ReconnectWindow* prefab = Template<ReconnectWindow>(false, false);
    GameObject* button = Child(prefab, "Reconnect");
    button->AddComponent<vantor::utils::ui::ButtonWrapper>();
    // The three message references stay empty in this template, so the window has to work without
    // them.
    prefab->reconnectButton.SetTarget(button);
    Init();
    int calls = 0;
    std::function<IPromisePtr<int>(int)> op = [&](int x) -> IPromisePtr<int> {
        ++calls;
        return Promise<int>::Resolved(calls >= 3 ? x : -1);
    };
    int result = 0;
    ReconnectWindow::WrapPromise<int, int>(op, 7, [](const int& v) { return v > 0; }, manager)
        ->Done([&](const int& v) { result = v; });
    Settle();
    ReconnectWindow* w = Fetch<ReconnectWindow>();
    ASSERT_TRUE(w && w->IsShown());
    w->OnReconnectClick();
    // 0 is the start value, and the refused -1 must not reach the caller. No frames pass between
    // the clicks, so the second one has to be taken although no time has passed since the first.
    EXPECT_EQ(result, 0);
    w->OnReconnectClick();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(calls, 3);
}

namespace {

// Offers three languages and records each SetLanguage call in order, repeats included, so a
// handler bound twice shows up in set.
class Languages : public ILocalizationManager {
public:
    using Lang = platform::device::DeviceLanguage;
    Lang current = Lang::English;
    std::vector<Lang> set;
    std::vector<Lang> GetAvailableLanguages() const override { return {Lang::English, Lang::German, Lang::French}; }
    Lang CurrentLanguage() const override { return current; }
    std::string GetText(std::string_view key) override { return std::string(key); }
    std::string GetText(std::string_view key, const FormatArguments&) override { return std::string(key); }
    // The handler is dropped and never called. The window therefore gets no change event here and
    // has to move the selection frame itself after a click.
    platform::SubscriptionToken AddOnLanguageChanged(std::function<void()>) override { return 0; }
    bool RemoveOnLanguageChanged(platform::SubscriptionToken) override { return false; }
    void SetLanguage(Lang language) override {
        set.push_back(language);
        current = language;
    }
    std::string GetLanguageIcon(Lang) const override { return ""; }
};

}  // namespace

TEST_F(StandardFixture, LanguageListSetsTheLanguageMovesTheFrameAndStaysOpen) {
    auto* prefab = Template<LanguageSelectorWindow>(false, false, "Windows/Languages");
    GameObject* setObject = Child(prefab, "Buttons");
    auto* set = setObject->AddComponent<ElementSet>();
    GameObject* buttonObject = GameObject::Create<platform::ui::RectTransform>("LanguageButton", &setObject->transform());
    auto* button = buttonObject->AddComponent<LanguageButton>();
    GameObject* name = GameObject::Create<platform::ui::RectTransform>("Name", &buttonObject->transform());
    name->AddComponent<platform::ui::Text>();
    name->AddComponent<qorvane::utils::ui::RichTextWrapper>();
    button->languageName.SetTarget(name);
    button->selectionFrame.Reset(GameObject::Create<platform::ui::RectTransform>("Frame", &buttonObject->transform()));
    set->element.Reset(button);
    prefab->languageButtonSet.Reset(set);
    Init();
    auto languages = std::make_shared<Languages>();
    WindowLink link("Windows/Languages");
    manager->Show<LanguageSelectorWindow, std::shared_ptr<ILocalizationManager>>(std::shared_ptr<ILocalizationManager>(languages), &link);
    Settle();
    auto* w = Fetch<LanguageSelectorWindow>(&link);
    ASSERT_TRUE(w && w->IsShown());
    ElementSet* shownSet = w->languageButtonSet.Get();
    ASSERT_EQ(shownSet->ActiveElementsCount(), 3);
    auto frames = [&] {
        std::vector<bool> out;
        for (LanguageButton* b : shownSet->GetActiveElements<LanguageButton>()) out.push_back(b->selectionFrame->activeSelf());
        return out;
    };
    // The order is that of GetAvailableLanguages: English, German, French. English is current at
    // the start, so the first frame is on.
    EXPECT_EQ(frames(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shownSet->GetElementAt<LanguageButton>(1)->languageName.Text(), "German");
    shownSet->GetElementAt<LanguageButton>(1)->Click();
    EXPECT_EQ(languages->set, (std::vector<platform::device::DeviceLanguage>{platform::device::DeviceLanguage::German}));
    EXPECT_EQ(frames(), (std::vector<bool>{false, true, false}));
    shownSet->GetElementAt<LanguageButton>(2)->Click();  // one handler per button after rebinding
    // One entry per click, 1 + 1 = 2. If refreshing the list had bound French a second time, its
    // click would add two and give 3.
    EXPECT_EQ(languages->set.size(), 2u);
    EXPECT_TRUE(w->IsShown());
}
