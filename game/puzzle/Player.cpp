/*
 * Drives one piece through a level, frame by frame. Init takes the swipe detector and the level
 * and clears the run state; SetUpSkin must follow, because Process does nothing while there is no
 * skin. Process advances the bounce, lets the detector read the pointer and turns a waiting swipe
 * into a direction, a destination and a travel time. While canMove is set, it slides towards that
 * destination and hands the tiles it passes to ProcessBlock, which marks them with the skin's
 * colour and raises OnBlockProcessed.
 */
#include "game/puzzle/Player.h"

#include <algorithm>

#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/PlayerIdleBehaviour.h"
#include "game/puzzle/SkinView.h"
#include "game/puzzle/SwipeInput.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Time.h"
#include "tools/levels/SlideRules.h"

namespace tessary::core {

using platform::Vector3;
using tools::SwipeDirection;

std::optional<SwipeDirection> Player::ToSwipeDirection(Vector3 d) {
    if (d == Vector3(1, 0, 0)) return SwipeDirection::Right;
    if (d == Vector3(-1, 0, 0)) return SwipeDirection::Left;
    if (d == Vector3(0, 0, 1)) return SwipeDirection::Forward;
    if (d == Vector3(0, 0, -1)) return SwipeDirection::Back;
    return std::nullopt;
}

void Player::ResetState() {
    // A pooled piece keeps its fields between levels: start every level standing, with no waiting
    // swipes and no skin, so nothing moves or colours before the new skin arrives.
    canMove = false;
    timer = 0;
    moveTime = 0;
    if (gameObject()) destination = previousPos = transform().position();
    direction = Vector3();
    // TakeFromPool can get here before the first Init has set swipeInput_, so the detector is then
    // looked up on the spot.
    if (SwipeInput* input = swipeInput_ ? swipeInput_ : GetComponent<SwipeInput>()) input->ResetState();
    // A reset can cut a bounce short, so the old skin gets its full scale back before the
    // reference to it is dropped.
    if (SkinView* old = skinView_.Get()) old->transform().SetLocalScale(Vector3::one());
    skinView_.Reset();
    bounceTime = -1;
}

void Player::TakeFromPool() {
    View::TakeFromPool();
    ResetState();
}

void Player::Init(qorvane::hypercasual::views::ILevelContext& controller) {
    Init(dynamic_cast<Level*>(&controller));
}

void Player::Init(Level* level) {
    swipeInput_ = GetComponent<SwipeInput>();
    level_.Reset(level);
    ResetState();
}

// Call it after Init: ResetState drops the skin, and without a level MarkFirstCube returns before
// colouring the start tile.
void Player::SetUpSkin() {
    SkinView* view = GetComponentInChildren<SkinView>();
    skinView_.Reset(view);
    if (!view) return;
    tessary = view->Tessary();
    if (platform::ParticleSystem* trail = particles.Get()) trail->startColor = tessary * 0.75f;
    MarkFirstCube();
}

void Player::MarkFirstCube() {
    Level* lvl = level_.Get();
    if (!lvl) return;
    const Vector3 p = transform().position();
    // Copy: processing a tile can end the level and change what the level holds.
    const std::vector<Block*> blocks = lvl->Blocks();
    for (Block* b : blocks) {
        const Vector3 bp = b->transform().position();
        // Height is ignored, so the piece may stand above the tile it starts on.
        if (bp.x == p.x && bp.z == p.z) ProcessBlock(*b);
    }
}

// A tile visited again still raises the event, with newly as TryMarkProcessed returned it; an
// untouchable tile raises nothing.
void Player::ProcessBlock(Block& tile) {
    if (tile.IsUntouchable()) return;
    const bool newly = tile.TryMarkProcessed(tessary);
    OnBlockProcessed.Raise(tile, newly);
}

// The result goes straight into the destination member. No level, or a direction that is not one
// of the four, counts as a blocked swipe.
bool Player::TryGetDestination(Vector3 dir) {
    Level* lvl = level_.Get();
    const std::optional<SwipeDirection> swipe = ToSwipeDirection(dir);
    if (!lvl || !swipe) return false;
    return tools::SlideRules::TryGetDestination(lvl->Tiles(), transform().position(), *swipe, destination);
}

void Player::RotateModelToMatchDirection(Vector3 dir) {
    SkinView* view = skinView_.Get();
    if (!view || !view->Model()) return;
    float yaw = 0;
    if (dir.x > 0) yaw = 90;
    else if (dir.x < 0) yaw = -90;
    else if (dir.z < 0) yaw = 180;
    const Vector3 e = view->Model()->eulerAngles();
    view->Model()->SetEulerAngles(Vector3(e.x, yaw, e.z));
}

// Keeps its own copy of the direction, because the next swipe can change `direction` while this
// bounce is still running.
void Player::BounceRoutine() {
    bounceTime = 0;
    bounceDirection = direction;
    ApplyBounce(scaleCurve.Evaluate(0));
}

void Player::ApplyBounce(float value) {
    SkinView* view = skinView_.Get();
    if (!view) return;
    Vector3 s = view->transform().localScale();
    if (bounceDirection.x != 0) s.x = value;
    else s.z = value;
    view->transform().SetLocalScale(s);
}

// 0.05 s into the bounce the curve is read at 0.05 / 0.2 = 0.25. The end sets full scale whatever
// the curve's last value is.
void Player::AdvanceBounce(float unscaledDelta) {
    if (bounceTime < 0) return;
    bounceTime += unscaledDelta;
    if (bounceTime >= kBounceDuration) {
        bounceTime = -1;
        if (SkinView* view = skinView_.Get()) view->transform().SetLocalScale(Vector3::one());
        return;
    }
    ApplyBounce(scaleCurve.Evaluate(bounceTime / kBounceDuration));
}

void Player::ReportContacts(Vector3 from, Vector3 to) {
    Level* lvl = level_.Get();
    const std::optional<SwipeDirection> swipe = ToSwipeDirection(direction);
    if (!lvl || !swipe || !skinView_) return;
    const std::vector<Block*> blocks = lvl->Blocks();
    // The indices come from Tiles() but are used on Blocks(), so both lists must keep the same
    // order. The blocks are copied first because processing a tile can change the level.
    for (size_t i : tools::SlideRules::TilesOnPath(lvl->Tiles(), from, to, *swipe)) ProcessBlock(*blocks[i]);
}

void Player::Process(float deltaTime) {
    SkinView* view = skinView_.Get();
    if (!view) return;
    AdvanceBounce(platform::Time::unscaledDeltaTime());
    if (swipeInput_) swipeInput_->SimulateInput();
    PlayerIdleBehaviour* idle = view->IdleBehaviour();
    if (!canMove && idle) idle->Shine(deltaTime);
    const bool waiting = swipeInput_ && swipeInput_->HasSwipe();
    if (!waiting && !canMove) return;
    // A swipe made during a slide stays on the stack until the piece has stopped; the most recent
    // one is then taken first.
    if (waiting && !canMove) {
        direction = swipeInput_->Peek();
        canMove = TryGetDestination(direction);
        timer = 0;
        if (rotateModelToDir) RotateModelToMatchDirection(direction);
        if (canMove) {
            if (Level* lvl = level_.Get()) lvl->PlaySwipeSfx();
            // 4 units at speed 8 give a moveTime of 0.5 s.
            moveTime = Vector3::Distance(transform().position(), destination) / speed;
            OnPlayerSwiped.Raise();
        } else {
            BounceRoutine();
        }
        // A blocked swipe is removed as well; left on the stack, it would be tried again every
        // frame.
        swipeInput_->Pop();
        if (!canMove) return;
    }
    if (idle) idle->ResetShine();
    previousPos = transform().position();
    timer += deltaTime;
    if (moveTime > 0) {
        const float t = platform::Mathf::Clamp01(moveCurve.Evaluate(timer / moveTime));
        // t is a share of the distance still left, not of the whole slide: with 4 units to go, t =
        // 0.25 moves 1 unit, and t = 0.5 on the next frame moves half of the remaining 3.
        const Vector3 next = previousPos + (destination - previousPos) * t;
        transform().SetPosition(next);
        ReportContacts(previousPos, next);
    }
    const Vector3 now = transform().position();
    // The slide ends on a frame that hardly moves the piece, such as the one after t has reached
    // 1. The snap removes any rounding rest, and the second report covers a tile centre lying
    // within it.
    if ((now - previousPos).SqrMagnitude() < kSameSqrDistance) {
        BounceRoutine();
        transform().SetPosition(destination);
        ReportContacts(now, destination);
        canMove = false;
        timer = 0;
    }
}

void Player::Describe(platform::json::RecordBuilder<Player>& record) {
    record.Base<vantor::core::View>()
        .Interface<vantor::core::IView>()
        .Field("moveCurve", &Player::moveCurve)
        .Field("speed", &Player::speed)
        .Field("particles", &Player::particles)
        .Field("rotateModelToDir", &Player::rotateModelToDir)
        .Field("scaleCurve", &Player::scaleCurve);
}

}  // namespace tessary::core
