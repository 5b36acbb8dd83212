// The rate-us prompt: the 4-hour wait on the clock, the saved state, the star paths (thanks, store
// page on Android, "Platform not supported" elsewhere), one answer per press on the reused window,
// and the store address with its percent-encoded id opened without a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "assets/save/SaveStorageManager.h"
#include "platform/assets/ObjectTreeReader.h"
#include "platform/ui/Button.h"
#include "services/rateus/RateUsManager.h"
#include "services/rateus/RateUsTypes.h"
#include "services/rateus/RateUsWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Catalog.h"
#include "tests/ui/toolkit/ToolkitFixture.h"

using namespace toolkittest;
using namespace qorvane::rateus;

namespace {

class RecordingUrlOpener : public IUrlOpener {
public:
    std::vector<std::string> opened;
    // Shared with the fixture's pop-up handler, so the order of the opened address and the thanks
    // can be checked in one list.
    std::vector<std::string>* journal = nullptr;
    // Whether the game counts as rated when the address is opened.
    std::function<bool()> rated;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        // The rated state is read at the moment of opening, so the suffix shows whether the game
        // was saved as rated before the address was opened.
        if (journal) journal->push_back("open " + url + (rated && rated() ? " (rated)" : ""));
        return true;
    }
};

struct RateUs : ToolkitFixture {
    // The manager holds only a plain pointer to this storage, so whoever replaces it must also set
    // rateUs.storage again.
    std::unique_ptr<vantor::core::SaveStorageManager> storage = std::make_unique<vantor::core::SaveStorageManager>();
    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<RateUsSettings> settings = std::make_shared<RateUsSettings>();
    RateUsManager rateUs;
    RateUsWindow* window = nullptr;
    vantor::utils::ui::PopUpWindow* popUp = nullptr;
    // In seconds. It lies more than 14400 past the initial timestamp of 0, so the first attempt
    // always passes the wait.
    int64_t now = 1'000'000;
    std::vector<std::string> journal;

    RateUs() {
        RegisterRateUsTypes(platform::reflect::TypeRegistry::Default());
        // The template's stars are wired before Init. This small version has two thanking stars
        // and one rating star.
        window = Template<RateUsWindow>(false, false);
        for (const char* name : {"Star1", "Star2"}) window->nonRatingStars.emplace_back(Star(name));
        window->ratingStars.emplace_back(Star("Star5"));
        window->notDecidedButton.Reset(Star("NotNow"));
        popUp = PopUpTemplate();
        Init();
        settings->applicationIdentifier = "com.example.game";
        settings->storeHost = "store.example";
        rateUs.settings = settings;
        rateUs.storage = storage.get();
        rateUs.windows = manager;
        rateUs.unixNow = [this] { return now; };
        rateUs.urlOpener = opener;
        opener->journal = &journal;
        opener->rated = [this] {
            // Looks up the storage at each call, so it follows a test that puts in a new one.
            auto state = storage->Load<RateUsManager::RateUsState>();
            return state && state->wasGameRated;
        };
        manager->OnWindowShown().Subscribe([this](IWindow* w) {
            if (auto* p = dynamic_cast<vantor::utils::ui::PopUpWindow*>(w))
                journal.push_back("popup " + p->messageText.Text());
        });
    }
    platform::ui::Button* Star(const std::string& name) {
        return Child(window, name)->AddComponent<platform::ui::Button>();
    }
    RateUsWindow* Shown() { return Fetch<RateUsWindow>(); }
    // Gives an answer only if it came while settling. A test that presses a star afterwards
    // subscribes with a result variable of its own, because this one is gone by then.
    std::optional<bool> Try() {
        std::optional<bool> result;
        rateUs.TryToRateUs()->Done([&result](const bool& r) { result = r; });
        Settle();
        return result;
    }
    // Needs a state in the storage, which the manager's Init saves; before that there is nothing
    // to dereference.
    const RateUsManager::RateUsState& Saved() { return *storage->Load<RateUsManager::RateUsState>(); }
    void Press(platform::Ref<platform::ui::Button>& b) {
        b->onClick.Raise();
        Settle();
    }
    void Dismiss() {
        // Fetches the pop-up from the manager in place of the template kept so far, and presses
        // okay only if it is shown.
        if (popUp = Fetch<vantor::utils::ui::PopUpWindow>(); popUp && popUp->IsShown()) popUp->OnOkayClicked();
        Settle();
    }
};

}  // namespace

TEST_F(RateUs, TheWindowComesAtMostOnceInFourHoursWithoutAnyCall) {
    rateUs.Init();
    ASSERT_TRUE(storage->Load<RateUsManager::RateUsState>());  // saved at init as {false, 0}
    EXPECT_FALSE(Saved().wasGameRated);
    EXPECT_EQ(Saved().lastAttemptTimestamp, 0);

    std::optional<bool> first = Try();
    EXPECT_TRUE(Shown()->IsShown());
    // The time is saved when the window is shown, before any answer.
    EXPECT_EQ(Saved().lastAttemptTimestamp, 1'000'000);
    Press(Shown()->notDecidedButton);
    EXPECT_FALSE(Shown()->IsShown());
    EXPECT_FALSE(first.has_value());  // pending: nobody waits on it
    EXPECT_FALSE(Saved().wasGameRated);

    struct Step {
        int64_t at;
        bool shows;
    };
    // The wait counts from the last attempt, shown or not. The first step comes 10800 s after the
    // show and is refused, but still saves its time. The second is 14399 s after that, one short
    // of 14400, and is refused although 25199 s have passed since the show. The third comes
    // exactly 14400 s after the second and is let through.
    for (const Step& s : {Step{1'000'000 + 10800, false}, Step{1'000'000 + 10800 + 14399, false},
                          Step{1'000'000 + 10800 + 14399 + 14400, true}}) {
        SCOPED_TRACE(s.at);
        now = s.at;
        Try();
        EXPECT_EQ(Shown()->IsShown(), s.shows);
        EXPECT_EQ(Saved().lastAttemptTimestamp, s.at);
        // Closes the window, so that a later step can't find it still open.
        if (Shown()->IsShown()) Press(Shown()->notDecidedButton);
    }
}

TEST_F(RateUs, AThankingStarRatesOnceAndLaterCallsAnswerFalseAtOnce) {
    rateUs.Init();
    // Two earlier shows closed undecided: one press still gives one thanks and one answer.
    Try();
    Press(Shown()->notDecidedButton);
    // Exactly the four hours, which is enough for the next show.
    now += 14400;
    Try();
    Press(Shown()->notDecidedButton);
    now += 14400;
    std::optional<bool> result;
    // Subscribes here and not through Try, since the answer comes only with the press below.
    rateUs.TryToRateUs()->Done([&result](const bool& r) { result = r; });
    Settle();
    journal.clear();
    // The second of the thanking stars, so no address may be opened.
    Press(Shown()->nonRatingStars[1]);
    EXPECT_EQ(result, std::optional<bool>(true));
    // Three calls used the same window; a press handler left over from an earlier show would add a
    // second thanks here.
    EXPECT_EQ(journal, std::vector<std::string>{"popup en:#thanks"});
    EXPECT_TRUE(Saved().wasGameRated);
    EXPECT_FALSE(Shown()->IsShown());
    Dismiss();

    now += 100000;
    // Far past the four hours, yet the saved rating answers false at once and no window appears.
    EXPECT_EQ(Try(), std::optional<bool>(false));
    EXPECT_FALSE(Shown()->IsShown());
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(RateUs, TheRatingStarOpensTheStorePageOnAndroidOnlyAfterTheThanks) {
    struct Case {
        bool android;
        std::vector<std::string> journal;
        size_t errors;
    };
    const Case cases[] = {
        // The thanks are asked for, and the game rated, before the address opens; the pop-up's show
        // completes in a later frame.
        {true, {"open https://store.example/store/apps/details?id=com.example.game (rated)", "popup en:#thanks"}, 0},
        {false, {"popup en:#thanks"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.android);
        // A new storage makes the game unrated again with a timestamp of 0, so the same clock
        // value passes the wait in both cases. The old storage is destroyed by this assignment, so
        // the fixture's manager gets the new pointer next.
        storage = std::make_unique<vantor::core::SaveStorageManager>();
        rateUs.storage = storage.get();
        journal.clear();
        log->Clear();
        settings->simulateAndroid = c.android;
        // Each case runs its own manager on the new storage, while the settings, windows and
        // opener stay shared.
        RateUsManager fresh;
        fresh.settings = settings;
        fresh.storage = storage.get();
        fresh.windows = manager;
        fresh.unixNow = [this] { return now; };
        fresh.urlOpener = opener;
        fresh.Init();
        std::optional<bool> result;
        fresh.TryToRateUs()->Done([&result](const bool& r) { result = r; });
        Settle();
        Press(Shown()->ratingStars[0]);
        EXPECT_EQ(journal, c.journal);
        // The answer is true and the rating is saved on both platforms; elsewhere than Android
        // only the store page is missing, with one error logged in its place.
        EXPECT_EQ(result, std::optional<bool>(true));
        EXPECT_TRUE(storage->Load<RateUsManager::RateUsState>()->wasGameRated);
        EXPECT_EQ(log->Count(LogLevel::Error), c.errors);
        if (c.errors) {
            EXPECT_EQ(log->Messages(LogLevel::Error)[0], "Platform not supported");
        }
        // Closes the thanks, so the next case starts without an open pop-up.
        Dismiss();
    }
}

TEST(StoreAddress, TheIdIsPercentEncodedAndOnlyWebAddressesReachTheOpenerAsOneArgument) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In "a b&c=d" the space becomes %20, & becomes %26 and = becomes %3D. Slashes are encoded but
    // dots are kept, so "x/../y" can't change the path. The two bytes of the accented letter are
    // encoded one by one, while ~, _ and - stay as they are.
    for (const Case& c : {Case{"com.example.game", "com.example.game"}, Case{"a b&c=d", "a%20b%26c%3Dd"},
                          Case{"x/../y?#", "x%2F..%2Fy%3F%23"}, Case{"\xC3\xA9~_-", "%C3%A9~_-"}})
        EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
    EXPECT_EQ(StoreDetailsUrl("play.example", "id with space"),
              "https://play.example/store/apps/details?id=id%20with%20space");

    // A stand-in opener that writes its arguments, one a line.
    testsupport::TempFolder folder;
    const std::string script = (folder.path() / "opener").string();
    const std::string out = (folder.path() / "args").string();
    // The quoted "$@" keeps every argument whole, so the number of lines written equals the number
    // of arguments received.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out << "'; done\n";
    // The script has to be executable, because the opener starts it as a program.
    chmod(script.c_str(), 0755);
    XdgUrlOpener opener(script);
    // A shell would run the touch inside $(...) and split the text at the semicolon. Passed on
    // directly, the address stays plain text and no file appears.
    const std::string url = "https://x.example/?id=$(touch " + (folder.path() / "pwned").string() + ");ls";
    ASSERT_TRUE(opener.Open(url));
    std::string text;
    // The script runs in a process of its own and may write after Open has returned, so the file
    // is polled for up to 100 × 20 ms = 2 s.
    for (int i = 0; i < 100 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    // Exactly one line equal to the address: a single argument, neither split nor expanded.
    EXPECT_EQ(text, url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "pwned"));

    platform::ScopedLogCapture log;
    // A file address and a text that looks like an option are both refused before any program
    // starts, with one error each.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("--help"));
    EXPECT_EQ(log.Sink().Count(platform::LogLevel::Error), 2u);
    // The address is acceptable here; the call fails because the program doesn't exist.
    EXPECT_FALSE(XdgUrlOpener("/no/such/opener").Open("https://x.example/"));
}

// The shipped template: three thanking stars, two rating stars and "not now", all wired.
TEST_F(RateUs, TheShippedWindowReadsWithItsStarsWired) {
    auto document = testsupport::ReadContentJson("game/windows/rate_us_window.json");
    ASSERT_TRUE(document);
    platform::ObjectTreeReader reader(platform::reflect::TypeRegistry::Default(), "Windows/RateUsWindow");
    // The root goes under the templates but isn't entered in the table, so the test inspects the
    // template itself and not a shown copy.
    GameObject* root = reader.AddRoot(*document, &templatesRoot->transform());
    reader.ReadFields();
    reader.Activate();
    auto* shipped = root ? root->GetComponent<RateUsWindow>() : nullptr;
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    ASSERT_EQ(shipped->nonRatingStars.size(), 3u);
    ASSERT_EQ(shipped->ratingStars.size(), 2u);
    // The list sizes alone don't prove the wiring: an entry can exist and still refer to nothing.
    for (auto& star : shipped->nonRatingStars) EXPECT_NE(star.Get(), nullptr);
    for (auto& star : shipped->ratingStars) EXPECT_NE(star.Get(), nullptr);
    EXPECT_NE(shipped->notDecidedButton.Get(), nullptr);
}
