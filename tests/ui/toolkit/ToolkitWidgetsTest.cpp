// Hyperlinks (which clicked link ids are opened), the segmented progress bar and the downloadable
// raw image (loading icon, fallback on failure, latest request wins, a destroyed target).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kernel/promises/TypedPromise.h"
#include "platform/base/Log.h"
#include "platform/device/UrlOpener.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/render/SceneRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"
#include "ui/lists/ElementSet.h"
#include "ui/toolkit/DiscreteBarElement.h"
#include "ui/toolkit/DiscreteProgressBar.h"
#include "ui/toolkit/DownloadabeRawImage.h"
#include "ui/toolkit/HyperLink.h"
#include "ui/toolkit/ToolkitTypes.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/boot/UiLayer.h"

using namespace uitest;
using namespace qorvane::utils::ui;
using vantor::core::IPromise;
using vantor::core::Promise;

namespace {

struct Links : UiFixture {
    ScopedLogCapture log;
    HyperLink* link = nullptr;
    std::vector<std::string> launched;
    std::vector<std::string> clicked;
    Links() {
        // A 400 x 100 label at the top of the screen: screen (x, 290) is on the first line. With the
        // fixed measurer at size 20 "A" spans 0-10, the link "bb" 10-30, "C" 30-40.
        GameObject* object = Make("Policy", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100});
        auto* label = object->AddComponent<Text>();
        label->SetFontSize(20);
        label->SetEnableWordWrapping(false);
        link = object->AddComponent<HyperLink>();
        link->OnLinkClicked().Subscribe([this](const std::string& id) { clicked.push_back(id); });
        // Replaces the real launch and reports success. Only the last argument is kept, so the URL
        // has to come last in the command.
        platform::device::UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv.back());
            return true;
        });
    }
    // The launcher is static and its lambda holds this fixture's address, so it must be cleared
    // before the fixture goes; a later launch would otherwise call into a destroyed object.
    ~Links() override { platform::device::UrlOpener::SetLauncher(nullptr); }
    // The id goes between the quotes unescaped, so it must not contain a double quote.
    void SetLink(const std::string& id) { link->Text()->SetText("A<link=\"" + id + "\">bb</link>C"); }
};

}  // namespace

TEST_F(Links, OnlyAbsoluteWebUrlsAreOpenedButEveryLinkIsReported) {
    struct Case {
        std::string id;
        bool opened;
    };
    // Opened are http and https in either letter case with a host. Refused are other schemes, a
    // space in the URL, an empty host and ids with no scheme.
    const std::vector<Case> cases = {
        {"https://example.com/privacy?lang=en", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Terms", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://example.com/a b", false},
        {"https:///no-host", false},
        {"//example.com/relative", false},
        {"terms", false},
        {"ftp://example.com/file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        launched.clear();
        clicked.clear();
        log->Clear();
        SetLink(c.id);
        ASSERT_EQ(link->Text()->links().size(), 1u);
        link->ClickAt({20, 290});
        // Reported in both outcomes, with the id unchanged; only the launch depends on the check,
        // and a refusal leaves exactly one warning.
        EXPECT_EQ(clicked, std::vector<std::string>{c.id});
        EXPECT_EQ(launched, c.opened ? std::vector<std::string>{c.id} : std::vector<std::string>{});
        EXPECT_EQ(log->Count(LogLevel::Warning), c.opened ? 0u : 1u);
        EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    }
}

TEST_F(Links, PlainTextDoesNothingAndOpeningCanBeTurnedOff) {
    SetLink("https://example.com");
    link->ClickAt({35, 290});  // on "C"
    link->ClickAt({5, 290});   // on "A"
    EXPECT_TRUE(clicked.empty());
    link->openLinkOnClick = false;
    link->ClickAt({20, 290});
    EXPECT_EQ(clicked, std::vector<std::string>{"https://example.com"});
    EXPECT_TRUE(launched.empty());
    // Through the event system, as a player clicks it.
    link->openLinkOnClick = true;
    // Goes through the event system instead of calling ClickAt. The click total is now 2, yet
    // launched holds one entry, because the first click came with opening turned off.
    events->Click({20, 290});
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com"});
}

namespace {

// Builds the bar from one model segment: the set repeats it per unit, and each segment switches
// its own "Lit" child. The layers are registered before Boot.
struct Bars : UiFixture {
    ScopedLogCapture log;
    DiscreteProgressBar* bar = nullptr;
    Bars() {
        platform::RegisterPlatformLayer();
        vantor::core::RegisterKernelLayer();
        vantor::core::RegisterAssetsLayer();
        vantor::core::RegisterUiLayer();
        runtime.Boot();
        GameObject* object = Make("Bar", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        bar = object->AddComponent<DiscreteProgressBar>();
        GameObject* segments = Make("Segments", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, object);
        auto* set = segments->AddComponent<vantor::utils::ui::ElementSet>();
        GameObject* segment = Make("Segment", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, segments);
        auto* element = segment->AddComponent<DiscreteBarElement>();
        element->activeElement.Reset(Make("Lit", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, segment));
        set->element.Reset(element);
        bar->elements.Reset(set);
    }
    // One character per shown segment: '1' lit, '0' not.
    std::string Segments() {
        std::string out;
        for (auto* e : bar->elements->GetActiveElements<DiscreteBarElement>()) out += e->activeElement->activeSelf() ? '1' : '0';
        return out;
    }
};

}  // namespace

TEST_F(Bars, ShowsOneSegmentPerUnitWithTheFirstOnesLit) {
    struct Case {
        int current, total;
        const char* shown;
    };
    vantor::core::IProgressBar* asBar = bar;
    // One bar runs through all cases, so segments left over from a larger total have to be
    // switched off. 7/3 comes after 5/5 and lights only the 3 that exist; 1/-2 shows none.
    for (const Case& c : {Case{2, 5, "11000"}, Case{0, 0, ""}, Case{5, 5, "11111"}, Case{7, 3, "111"}, Case{1, -2, ""},
                          Case{0, 4, "0000"}}) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        asBar->SetUp(c.current, c.total);
        EXPECT_EQ(Segments(), c.shown);
        // GetValue returns the pair as given: (7, 3) and (1, -2) are not clamped, although the
        // drawing is.
        EXPECT_EQ(bar->GetValue(), std::make_pair(c.current, c.total));
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(Bars, AFractionIsRefusedAndChangesNothing) {
    bar->SetUp(2, 4);
    vantor::core::IProgressBar* asBar = bar;
    // If the fraction were applied to the 4 segments, 3 would be lit, "1110". It is only logged as
    // an error and "1100" stays.
    asBar->SetUp(0.75f);
    EXPECT_EQ(Segments(), "1100");
    ASSERT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_EQ(log->Entries().back().message, "Not supported, only discrete values");
}

namespace {

struct Downloads : UiFixture {
    ScopedLogCapture log;
    GameObject* object = nullptr;
    DownloadabeRawImage* picture = nullptr;
    RawImage* raw = nullptr;
    Transform* icon = nullptr;
    // Differs from the ids the tests deliver (7, 1, 2, 5), so a fallback cannot pass for a
    // delivered texture.
    static constexpr gfx::TextureId kFallback = 99;

    Downloads() {
        runtime.Boot();
        object = Make("Avatar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 64});
        raw = object->AddComponent<RawImage>();
        picture = object->AddComponent<DownloadabeRawImage>();
        picture->fallbackTexture = kFallback;
        icon = &Make("Loading", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, object)->transform();
        picture->loadingIcon.Reset(icon);
    }
    // "loading", or "shows <texture>" when the image is enabled and the icon hidden.
    std::string State() {
        // Image and icon must be in opposite states; both on or both off gives "?", which no test
        // expects.
        if (!raw->enabled() && icon->gameObject()->activeSelf()) return "loading";
        if (raw->enabled() && !icon->gameObject()->activeSelf()) return "shows " + std::to_string(raw->texture());
        return "?";
    }
};

}  // namespace

TEST_F(Downloads, ShowsTheDeliveredTextureOrTheFallback) {
    auto texture = Promise<gfx::TextureId>::Create();
    picture->SetUp(texture);
    EXPECT_EQ(State(), "loading");
    EXPECT_EQ(picture->Image(), raw);
    texture->Resolve(7);
    EXPECT_EQ(State(), "shows 7");

    // A null promise skips the loading state and goes to the fallback at once. The next SetUp has
    // to hide that fallback again while it waits.
    picture->SetUp(nullptr);
    EXPECT_EQ(State(), "shows 99");

    auto failing = Promise<gfx::TextureId>::Create();
    picture->SetUp(failing);
    EXPECT_EQ(State(), "loading");
    failing->Reject(std::make_exception_ptr(std::runtime_error("404")));
    EXPECT_EQ(State(), "shows 99");
}

TEST_F(Downloads, OnlyTheLatestRequestIsShown) {
    // Both orders matter: an older answer arriving first must not end the loading state, and one
    // arriving last must not replace texture 2, here with the fallback its failure would bring.
    for (bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "older settles first" : "newer settles first");
        auto older = Promise<gfx::TextureId>::Create();
        auto newer = Promise<gfx::TextureId>::Create();
        picture->SetUp(older);
        picture->SetUp(newer);
        if (olderFirst) {
            older->Resolve(1);
            EXPECT_EQ(State(), "loading");
            newer->Resolve(2);
        } else {
            newer->Resolve(2);
            older->Reject(std::make_exception_ptr(std::runtime_error("late")));
        }
        EXPECT_EQ(State(), "shows 2");
    }
}

TEST_F(Downloads, TheIconTurnsOnRealTimeAndADestroyedImageIsLeftAlone) {
    auto texture = Promise<gfx::TextureId>::Create();
    picture->SetUp(texture);
    Time::SetTimeScale(0);
    // A quarter second turns the icon by 90 degrees, one full turn per second. With the scale at 0
    // this can only come from unscaled time.
    runtime.Step(0.25f);
    EXPECT_NEAR(icon->localEulerAngles().z, 90, 0.01f);
    Time::SetTimeScale(1);
    // The promise outlives the image. From here on the test does not touch picture, raw or icon
    // either.
    Object::Destroy(object);
    runtime.Step(0.25f);
    texture->Resolve(5);  // nothing to write to; must not touch freed memory
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(Downloads, ADownloadedPictureBecomesATextureOfTheRendererUntilReplaced) {
    gfx::TextureRegistry textures;
    // The renderer is tied to this registry and is created before a picture arrives, since the
    // downloaded image gets its texture id there.
    auto renderer = std::make_unique<SceneRenderer>(nullptr, textures);
    using Picture = std::shared_ptr<gfx::Image>;
    auto first = Promise<Picture>::Create();
    picture->SetUp(first);
    EXPECT_EQ(State(), "loading");
    first->Resolve(std::make_shared<gfx::Image>(2, 2, Color32{255, 0, 0, 255}));
    ASSERT_TRUE(raw->enabled());
    const gfx::TextureId shown = raw->texture();
    ASSERT_TRUE(textures.Contains(shown));
    EXPECT_EQ(textures.Find(shown)->Width(), 2);
    // A stale picture is not added; the next one replaces the first texture.
    auto stale = Promise<Picture>::Create();
    auto next = Promise<Picture>::Create();
    picture->SetUp(stale);
    picture->SetUp(next);
    // Widths tell the pictures apart: 2 was shown first, 4 is the latest request, 8 is stale.
    // After both settle only the one with width 4 may be registered.
    next->Resolve(std::make_shared<gfx::Image>(4, 4));
    stale->Resolve(std::make_shared<gfx::Image>(8, 8));
    EXPECT_FALSE(textures.Contains(shown));
    EXPECT_EQ(textures.Count(), 1u);
    EXPECT_EQ(textures.Find(raw->texture())->Width(), 4);
    // A failed download and an empty picture show the fallback.
    auto failed = Promise<Picture>::Create();
    picture->SetUp(failed);
    failed->Reject(std::make_exception_ptr(std::runtime_error("404")));
    EXPECT_EQ(State(), "shows 99");
    // A failed request also removes the texture shown before it, and the fallback id is not an
    // entry of the registry.
    EXPECT_EQ(textures.Count(), 0u);
    // A default-made image is empty, so it leads to the fallback even though the promise
    // succeeded.
    picture->SetUp(Promise<Picture>::Resolved(std::make_shared<gfx::Image>()));
    EXPECT_EQ(State(), "shows 99");
    // Gone with the component.
    picture->SetUp(Promise<Picture>::Resolved(std::make_shared<gfx::Image>(1, 1)));
    EXPECT_EQ(textures.Count(), 1u);
    // Takes effect without a frame, so the component has to give its texture back in its own
    // teardown.
    Object::DestroyImmediate(object);
    EXPECT_EQ(textures.Count(), 0u);
    // Destroyed by hand so that its teardown is covered by the error count below.
    renderer.reset();
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}
