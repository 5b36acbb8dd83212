#pragma once
// The piece: reads swipes, slides until the far border of the grid or the tile in front of a raised
// tile, colours every tile it enters with the worn skin's colour and bounces when it stops or
// cannot move. It follows the same slide rules as the level tools (tools/levels/SlideRules), so a
// solver's swipe list completes the level when fed through the pointer.
//
// Tile contacts: the piece reports the flat tiles whose centres it passed in a frame, right after
// that frame's move, in path order (the tracker stands in for the physics contacts).
#include "platform/anim/AnimationCurve.h"
#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "tools/levels/SwipeDirection.h"
#include "game/shell/ILevelChild.h"
#include "platform/render/ParticleSystem.h"
#include "ui/pools/View.h"

namespace tessary::core {

class Block;
class Level;
class SkinView;
class SwipeInput;

class Player : public vantor::core::View, public qorvane::hypercasual::views::ILevelChild {
public:
    static constexpr std::string_view kTypeName = "Tessary.Core.Player";
    static constexpr std::string_view kModuleName = "Tessary";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<Player>& record);
    static constexpr float PLAYER_SIZE = 0.5f;
    // Two positions are the same when their squared distance is below this (1e-10 in single precision).
    static constexpr float kSameSqrDistance = 9.99999944e-11f;
    static constexpr float kBounceDuration = 0.2f;

    platform::AnimationCurve moveCurve;
    float speed = 0;
    platform::Ref<platform::ParticleSystem> particles;
    bool rotateModelToDir = false;
    platform::AnimationCurve scaleCurve;

    platform::Event<> OnPlayerSwiped;
    platform::Event<Block&, bool> OnBlockProcessed;

    using View::Init;
    // The level-child hook: takes the swipe detector and the level (when the context is a Level),
    // and starts from a clean state.
    void Init(qorvane::hypercasual::views::ILevelContext& controller) override;
    void Init(Level* level);
    void TakeFromPool() override;
    void Process(float deltaTime) override;

    void SetUpSkin();
    void MarkFirstCube();
    void ProcessBlock(Block& tile);
    bool TryGetDestination(platform::Vector3 direction);
    void RotateModelToMatchDirection(platform::Vector3 direction);
    void BounceRoutine();

    SkinView* skinView() const { return skinView_.Get(); }
    SwipeInput* swipeInput() const { return swipeInput_; }
    Level* level() const { return level_.Get(); }
    bool CanMove() const { return canMove; }
    bool Bouncing() const { return bounceTime >= 0; }
    platform::Vector3 Destination() const { return destination; }
    platform::Vector3 Direction() const { return direction; }
    float MoveTime() const { return moveTime; }
    platform::Color Tessary() const { return tessary; }

    // The swipe direction of a unit vector (right, left, forward, back); none for anything else.
    static std::optional<tools::SwipeDirection> ToSwipeDirection(platform::Vector3 direction);

private:
    void ResetState();
    void ReportContacts(platform::Vector3 from, platform::Vector3 to);
    void AdvanceBounce(float unscaledDelta);
    void ApplyBounce(float value);

    platform::Ref<SkinView> skinView_;
    SwipeInput* swipeInput_ = nullptr;
    bool canMove = false;
    platform::Vector3 previousPos;
    platform::Ref<Level> level_;
    platform::Vector3 destination;
    float timer = 0;
    float moveTime = 0;
    platform::Color tessary = platform::Color::white();
    platform::Vector3 direction;
    float bounceTime = -1;  // < 0: no bounce running
    platform::Vector3 bounceDirection;
};

}  // namespace tessary::core
