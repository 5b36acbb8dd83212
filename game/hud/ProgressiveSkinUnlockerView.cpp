/*
 * Shows the progress towards the next skin and, once the bar is full, lets the player take or
 * decline that skin. OnEnable puts the view into its starting state and starts the bar routine; a
 * full bar leads on to the reveal, the get button and, after a delay, the decline button. Taking
 * the skin waits for the unlocker's answer, while declining marks it as seen at once and shrinks
 * the root away. Both ways bring back the elements that were hidden for the reveal. All waits and
 * animations timed here use unscaled time, so a changed time scale does not affect them.
 */
#include "game/hud/ProgressiveSkinUnlockerView.h"

#include <cmath>

#include "assets/helpers/CompositeFormat.h"
#include "game/decor/DecorLookups.h"
#include "kernel/promises/Promise.h"
#include "meta/skins/IProgressiveSkinUnlocker.h"
#include "meta/skins/SkinLinks.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Time.h"
#include "ui/windows/InterfaceFieldCodec.h"

namespace qorvane::hypercasual::ui {

using vantor::core::PromiseState;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetIcon(const vantor::core::GenericImage& image, const std::shared_ptr<vantor::core::SpriteLink>& icon) {
    // Without an icon the image keeps the sprite it already has.
    if (!image.HasValue() || !icon) return;
    if (vantor::core::IImage* target = image.Value()) target->SetSprite(icon);
}

}  // namespace

void ProgressiveSkinUnlockerView::Awake() {
    getSkinButton.AddListener([this] { OnGetSkinClick(); });
    loseSkinButton.AddListener([this] { OnLoseSkinClick(); });
}

void ProgressiveSkinUnlockerView::SetRevealedElements(bool active) {
    for (const auto& element : disableElementsWhenSkinRevealed) SetActive(element, active);
}

void ProgressiveSkinUnlockerView::OnEnable() {
    auto unlocker = tessary::core::DecorLookups::Unlocker();
    if (!unlocker || unlocker->AllSkinsUnlocked()) {
        SetRevealedElements(true);
        SetActive(root, false);
        return;
    }
    if (platform::GameObject* r = root.Get()) {
        // A shrink cut short when the view went away can leave the root small, so the full size is
        // restored on each enable.
        r->transform().SetLocalScale(platform::Vector3::one());
        r->SetActive(true);
    }
    hiddenSkinIcon.SetActive(true);
    visibleSkinIcon.SetActive(false);
    getSkinButton.SetActive(false);
    loseSkinButton.SetActive(false);
    for (const auto& bar : skinBars) bar.SetActive(true);

    std::shared_ptr<vantor::core::SpriteLink> icon;
    if (auto skin = unlocker->CurrentSkin(); skin && !skin->IsEmpty())
        if (auto asset = skin->Value()) icon = asset->icon;
    SetIcon(skinIconBar, icon);
    SetIcon(hiddenSkinIcon, icon);
    SetIcon(visibleSkinIcon, icon);

    // The pair gives the present value first, while AnimateBars takes the earlier one first.
    auto [now, before] = unlocker->GetProgress();
    // With a full bar these elements stay hidden until the skin is taken or declined.
    SetRevealedElements(now < 1.0f);
    platform::StopRoutine(barRoutine);
    barRoutine = platform::StartRoutine(*this, AnimateBars(before, now));
}

std::string ProgressiveSkinUnlockerView::PercentageText(float v) {
    const int p = static_cast<int>(std::nearbyint(static_cast<double>(v) * 100.0));  // half to even
    // The test is on the rounded number, so 0.996 already gives an empty text, although the reveal
    // needs a progress of at least 1.
    if (p == 100) return "";
    return vantor::core::CompositeFormat::Format("{0}%", {p});
}

void ProgressiveSkinUnlockerView::SetBars(float v) {
    for (const auto& bar : skinBars)
        if (bar.HasValue())
            if (vantor::core::IProgressBar* target = bar.Value()) target->SetUp(v);
    if (percentageText.HasValue()) percentageText.SetText(PercentageText(v));
}

// The routines stop with this component, so `this` is alive at every step.
platform::Routine ProgressiveSkinUnlockerView::AnimateBars(float from, float to) {
    SetBars(from);
    co_await platform::WaitForSecondsRealtime(delay);
    // The check also keeps a zero duration out of the division. With a duration of 0.5, a frame of
    // 0.1 seconds moves t by 0.2; going from 0.4 to 0.8, the bars stand at 0.6 when t is 0.5.
    if (barAnimationDuration > 0)
        for (float t = 0; t <= 1.0f; t += platform::Time::unscaledDeltaTime() / barAnimationDuration) {
            SetBars(from + (to - from) * t);
            co_await platform::NextFrame{};
        }
    // The steps seldom land on exactly 1, so the end value is set here. It also serves the case
    // without an animation.
    SetBars(to);
    if (to < 1.0f) co_return;
    auto reveal = revealAnimation.Animate();
    // An animation that has already settled needs no wait. Any state other than Pending ends the
    // wait, so a failed animation does not hold back the get button.
    if (reveal->CurrentState() == PromiseState::Pending)
        co_await platform::WaitUntil([reveal] { return reveal->CurrentState() != PromiseState::Pending; });
    visibleSkinIcon.SetActive(true);
    hiddenSkinIcon.SetActive(false);
    getSkinButton.SetActive(true);
    // Stopping the earlier countdown keeps it from showing the decline button ahead of the new
    // one.
    platform::StopRoutine(loseButtonRoutine);
    loseButtonRoutine = platform::StartRoutine(*this, ShowLoseButtonLater());
}

platform::Routine ProgressiveSkinUnlockerView::ShowLoseButtonLater() {
    co_await platform::WaitForSecondsRealtime(loseSkinAppearButtonDelay);
    platform::GameObject* getButton = getSkinButton.SceneObject();
    // OnSkinTaken turns the get button off, so a skin taken during the delay is not followed by an
    // offer to decline it.
    if (getButton && getButton->activeSelf()) loseSkinButton.SetActive(true);
}

void ProgressiveSkinUnlockerView::OnGetSkinClick() {
    auto unlocker = tessary::core::DecorLookups::Unlocker();
    if (!unlocker) return;
    platform::Ref<ProgressiveSkinUnlockerView> self(this);
    // The view changes only on a true answer; a false one leaves the offer standing. The view may
    // be gone by the time the answer comes, hence the weak handle.
    unlocker->GetSkin()->Done([self, unlocker](bool obtained) {
        ProgressiveSkinUnlockerView* view = self.Get();
        if (!obtained || !view) return;
        view->OnSkinTaken(*unlocker);
    });
}

void ProgressiveSkinUnlockerView::OnSkinTaken(core::IProgressiveSkinUnlocker& unlocker) {
    {
        // The animation is started but not awaited, so the buttons and bars go away at once.
        unlockAnimation.Animate();
        getSkinButton.SetActive(false);
        hiddenSkinIcon.SetActive(false);
        loseSkinButton.SetActive(false);
        for (const auto& bar : skinBars) bar.SetActive(false);
        SetRevealedElements(true);
        unlocker.MarkNewSkinAsSeen();
    }
}

void ProgressiveSkinUnlockerView::OnLoseSkinClick() {
    // The skin is marked before the shrink starts, so the decline counts even if the routine is
    // cut short.
    if (auto unlocker = tessary::core::DecorLookups::Unlocker()) unlocker->MarkNewSkinAsSeen();
    platform::StopRoutine(shrinkRoutine);
    shrinkRoutine = platform::StartRoutine(*this, Shrink());
}

platform::Routine ProgressiveSkinUnlockerView::Shrink() {
    // The factor 4 makes the shrink last about a quarter of a second: a frame of 0.05 seconds adds
    // 0.2 to t. The curve turns t into the scale of the root.
    for (float t = 0; t < 1.0f; t += 4.0f * platform::Time::unscaledDeltaTime()) {
        if (platform::GameObject* r = root.Get())
            r->transform().SetLocalScale(platform::Vector3::one() * loseCurve.Evaluate(t));
        co_await platform::NextFrame{};
    }
    if (platform::GameObject* r = root.Get()) {
        r->SetActive(false);
        // The scale is put back only after the root is inactive, so the full size does not flash
        // up.
        r->transform().SetLocalScale(platform::Vector3::one());
    }
    SetRevealedElements(true);
}

void ProgressiveSkinUnlockerView::Describe(platform::json::RecordBuilder<ProgressiveSkinUnlockerView>& record) {
    // The routine handles are not described, since they belong to a running view and OnEnable
    // starts afresh.
    record.Base<platform::Component>()
        .Field("root", &ProgressiveSkinUnlockerView::root)
        .Field("disableElementsWhenSkinRevealed", &ProgressiveSkinUnlockerView::disableElementsWhenSkinRevealed)
        .Field("delay", &ProgressiveSkinUnlockerView::delay)
        .Field("loseSkinAppearButtonDelay", &ProgressiveSkinUnlockerView::loseSkinAppearButtonDelay)
        .Field("skinBars", &ProgressiveSkinUnlockerView::skinBars)
        .Field("visibleSkinIcon", &ProgressiveSkinUnlockerView::visibleSkinIcon)
        .Field("hiddenSkinIcon", &ProgressiveSkinUnlockerView::hiddenSkinIcon)
        .Field("skinIconBar", &ProgressiveSkinUnlockerView::skinIconBar)
        .Field("revealAnimation", &ProgressiveSkinUnlockerView::revealAnimation)
        .Field("unlockAnimation", &ProgressiveSkinUnlockerView::unlockAnimation)
        .Field("getSkinButton", &ProgressiveSkinUnlockerView::getSkinButton)
        .Field("loseSkinButton", &ProgressiveSkinUnlockerView::loseSkinButton)
        .Field("loseCurve", &ProgressiveSkinUnlockerView::loseCurve)
        .Field("percentageText", &ProgressiveSkinUnlockerView::percentageText)
        .Field("barAnimationDuration", &ProgressiveSkinUnlockerView::barAnimationDuration);
}

}  // namespace qorvane::hypercasual::ui
