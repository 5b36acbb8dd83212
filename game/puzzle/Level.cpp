/*
 * Runs one puzzle level from its tiles to its completion. HandleBegin collects the tiles, places
 * gifts, resets the funds collector and spawns the piece, whose tile events then drive
 * HandleBlockProcessed. Once no flat tile is left uncoloured, RunCompletion collects the coins and
 * tells the shell, or TapTest does so later if the shell was not yet playing. `levelCompleted` and
 * `completionPending` keep this to a single run. The rest frames the camera, finds items under the
 * pointer and builds the grid and fence from templates.
 */
#include "game/puzzle/Level.h"

#include <algorithm>

#include "assets/cache/AddrGroups.h"
#include "assets/helpers/ExtensionMethods.h"
#include "assets/misc/AnimationCurveCodec.h"
#include "assets/values/BigNumberCodec.h"
#include "game/puzzle/Block.h"
#include "game/puzzle/CustomSkinOwnerBehaviour.h"
#include "game/puzzle/LevelItem.h"
#include "game/puzzle/Player.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ShellLookups.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/json/MathFields.h"
#include "platform/json/RecordBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace tessary::core {

namespace {

using platform::json::Dom;
using platform::json::ReadContext;
using platform::json::ReadVector3;
using platform::json::WriteContext;
using platform::json::WriteVector3;

// A level's materials may be left out (null): they read as no material; others as the render layer reads
// them.
bool ReadOptionalMaterial(std::shared_ptr<platform::Material>& m, const Dom& in, ReadContext& ctx) {
    if (in.is_null()) {
        m.reset();
        return true;
    }
    return platform::ReadMaterial(m, in, ctx);
}

}  // namespace

using platform::Vector3;
using qorvane::core::HyperCasualGamePhase;
using qorvane::hypercasual::ShellLookups;
using vantor::core::BigNumber;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;

namespace {

// The primary pointer: the first touch where touches are supported, else the mouse.
bool PrimaryPointerHeld(platform::Vector2& position) {
    using platform::Input;
    // Where touch is supported the mouse is not consulted, even with no finger down. `position` is
    // left unchanged when the result is false.
    if (Input::touchSupported()) {
        if (Input::touchCount() <= 0) return false;
        position = Input::GetTouch(0).position;
        return true;
    }
    if (!Input::GetMouseButton(0)) return false;
    position = Input::mousePosition();
    return true;
}

}  // namespace

Level::Level() = default;

Level::~Level() { *alive = false; }

tessary::core::Player* Level::Player() const { return player_.Get(); }

platform::Camera* Level::Camera() const { return cam.Get(); }

std::vector<LevelItem*> Level::LevelItems() const {
    std::vector<LevelItem*> out;
    // Refs that no longer resolve are skipped, so the result may be shorter than `levelItems`.
    for (const auto& ref : levelItems)
        if (LevelItem* item = ref.Get()) out.push_back(item);
    return out;
}

// Rebuilds three lists from the child tiles. `blocks` and `tiles` match index by index;
// `touchable` holds the flat tiles only and is shuffled later by PlaceGifts, so its order means
// nothing. The reward is one coin per flat tile: 20 tiles with 5 raised give 15.
void Level::CollectBlocks() {
    blocks.clear();
    tiles.clear();
    touchable.clear();
    int flat = 0;
    for (Block* b : GetComponentsInChildren<Block>(false)) {
        b->Init(untouchableMaterial);
        blocks.push_back(b);
        tools::GridTile tile;
        tile.position = b->transform().position();
        tile.isUntouchable = b->IsUntouchable();
        tile.isEdgeBlock = b->IsEdgeBlock();
        tiles.push_back(tile);
        if (!b->IsUntouchable()) {
            ++flat;
            touchable.push_back(b);
        }
    }
    rewardCoinsAmount = BigNumber(flat);
}

IPromisePtr<> Level::LoadConfig() {
    // A config set directly, with no link to load from, is used as it is; otherwise the base loads
    // it.
    if (config && (!configLink || configLink->IsEmpty())) return vantor::core::Promise<>::Resolved();
    return LevelContext::LoadConfig();
}

IPromisePtr<> Level::HandleBegin() {
    levelCompleted = false;
    completionPending = false;
    cam.Reset(platform::Camera::main());
    // Needed before PlaceGifts, which picks from `touchable`, and before the piece, whose first
    // event scans `blocks`.
    CollectBlocks();

    // Taken before the piece exists: its very first tile may complete the level.
    collector = ShellLookups::Collector();

    // Gifts before the piece: the start tile may carry one and drops it when it is coloured.
    if (const configs::LevelConfig* levelConfig = Config(); levelConfig && generateRandomItems) {
        // Without a game the level counts as number 1.
        const int levelNumber = Game() ? Game()->CurrentLevelNumber() : 1;
        PlaceGifts(levelNumber, levelConfig->giftItemEveryLevel, levelConfig->itemsAmountChance);
    }

    if (collector) {
        // Whatever an earlier level collected and nothing credited yet, then a fresh start.
        const BigNumber pending = collector->CollectedFunds().Value();
        if (auto source = collector->FundsSource())
            source->Add(pending);
        else if (pending > BigNumber(0))
            platform::Log::Error("Level: the funds collector has no funds source; " + pending.Value().get_str() +
                                 " collected coins are not credited");
        collector->StartCollecting();
    } else {
        platform::Log::Error("IFundsCollector module not found! The level's reward cannot be collected");
    }

    SpawnPlayer();
    return LevelContext::HandleBegin();
}

void Level::SpawnPlayer() {
    const configs::LevelConfig* levelConfig = Config();
    std::shared_ptr<vantor::core::ViewLink> link;
    if (levelConfig) link = levelConfig->player;
    std::weak_ptr<bool> weak = alive;
    SpawnChildAsync<tessary::core::Player>(link, &transform())->Done([this, weak](tessary::core::Player* piece) {
        // The weak pointer is tested first, since Disposed() reads the level itself.
        if (weak.expired() || Disposed()) return;
        if (!piece) {
            platform::Log::Error("Level " + gameObject()->name() + " has no piece: it cannot be played");
            return;
        }
        AttachPlayer(*piece);
        OnPlayerSpawned.Raise();
        CustomSkinOwnerBehaviour* owner = skinOwnerBehaviour.Get();
        if (!owner) {
            platform::Log::Error("Level " + gameObject()->name() + " has no skin owner: the piece wears no skin");
            return;
        }
        // The camera waits for the skin, because the skin's renderers sit under the piece and
        // count in the bounds that set the distance. A level without a skin owner returns above
        // and is not centred here.
        owner->Init(*this)->Done([this, weak] {
            if (!weak.expired() && !Disposed()) CenterCamera();
        });
    });
}

void Level::AttachPlayer(tessary::core::Player& piece) {
    // Lets go of an earlier piece first, as there is room for only one token.
    DetachPlayer();
    player_.Reset(&piece);
    std::weak_ptr<bool> weak = alive;
    blockProcessedToken = piece.OnBlockProcessed.Subscribe([this, weak](Block& tile, bool newly) {
        if (!weak.expired()) HandleBlockProcessed(tile, newly);
    });
    listening = true;
    if (CustomSkinOwnerBehaviour* owner = skinOwnerBehaviour.Get())
        piece.transform().SetPosition(owner->transform().position());
    // Init comes after the subscription and the move to the start point, so tiles it reports from
    // there are counted.
    piece.Init(this);
}

void Level::DetachPlayer() {
    // Clearing `listening` makes a second call do nothing; HandleDisposed and OnDestroy may both
    // get here.
    if (listening)
        if (tessary::core::Player* p = player_.Get()) p->OnBlockProcessed.Unsubscribe(blockProcessedToken);
    listening = false;
}

void Level::HandleDisposed() {
    LevelContext::HandleDisposed();
    DetachPlayer();
}

void Level::OnDestroy() {
    DetachPlayer();
    *alive = false;
    LevelContext::OnDestroy();
}

void Level::PlaySwipeSfx() const {
    if (const configs::LevelConfig* levelConfig = Config(); levelConfig && levelConfig->swipeSfx)
        levelConfig->swipeSfx->PlayOnce(vantor::sound::SoundType::SFX, 1);
}

void Level::HandleBlockProcessed(Block& tile, bool newlyProcessed) {
    if (levelCompleted || completionPending) return;
    // hasContent stays set after a tile is coloured, so without newlyProcessed each re-touch would
    // drop another gift. The drop comes before the scan, so the last tile's gift is spawned too.
    if (newlyProcessed && tile.HasContent()) DropGift(tile);
    // One flat, uncoloured tile is enough to wait; raised tiles are never coloured and would block
    // completion for good.
    for (Block* b : blocks)
        if (!b->IsProcessed() && !b->IsUntouchable()) return;
    qorvane::core::IHyperCasualGame* shell = Game();
    if (shell && shell->CurrentPhase().Value() != HyperCasualGamePhase::IsPlaying) {
        // The shell is still beginning the level: complete once it plays (see Update).
        completionPending = true;
        return;
    }
    RunCompletion();
}

void Level::RunCompletion() {
    completionPending = false;
    // Set before anything is taken or collected: tile events from here on return early, and a gift
    // that arrives late takes itself in DropGift.
    levelCompleted = true;
    TakeAllItems();
    if (collector)
        collector->Collect(rewardCoinsAmount);
    else
        platform::Log::Error("IFundsCollector module not found! The level's reward is not collected");
    qorvane::core::IHyperCasualGame* shell = Game();
    if (!shell) return;
    std::weak_ptr<bool> weak = alive;
    // Confetti and the gift flag wait for the shell. Until its promise resolves the flag stays 1,
    // and PlaceGifts places nothing.
    shell->CompleteLevel()->Done([this, weak] {
        if (weak.expired()) return;
        for (const auto& ref : confetti)
            if (platform::ParticleSystem* ps = ref.Get()) ps->Play();
        if (const configs::LevelConfig* levelConfig = Config(); levelConfig && levelConfig->confettiSfx)
            levelConfig->confettiSfx->PlayOnce(vantor::sound::SoundType::SFX, 1);
        ResetGiftDisplay();
    });
}

void Level::TakeAllItems() {
    for (LevelItem* item : GetComponentsInChildren<LevelItem>(false)) item->Take();
}

bool Level::IsGiftLevel(int levelNumber, int every) {
    // Zero means no gift levels and must not reach the modulo. With 5, levels 5 and 10 qualify and
    // 7 does not; -5 gives the same levels.
    if (every == 0) return false;
    if (every == 1 || every == -1) return true;  // also keeps INT_MIN % -1 out
    return levelNumber % every == 0;
}

void Level::ResetGiftDisplay() {
    if (!platform::prefs::Prefs::IsOpen()) return;
    const std::string key(ITEM_DISPLAY_SAVE);
    // Skips the write when 0 is already stored; a missing key is written.
    if (platform::prefs::Prefs::HasKey(key) && platform::prefs::Prefs::GetInt(key, 1) == 0) return;
    // Not written at once: the completed level's save has just been written, and the next level's gift
    // placement writes the store when it loads (as does the close). A kill in between only leaves the
    // next level without gifts; it never loses the completed level.
    platform::prefs::Prefs::SetInt(key, 0);
}

// Marks random flat tiles as gift carriers, at most once until ResetGiftDisplay clears the stored
// flag: 0 or missing means gifts may be placed, anything else that this was already decided.
// Returns the marked tiles, empty when nothing was placed.
std::vector<Block*> Level::PlaceGifts(int currentLevelNumber, int giftItemEveryLevel,
                                      const std::vector<ChancePair>& itemsAmountChance) {
    std::vector<Block*> gifted;
    if (!generateRandomItems || !platform::prefs::Prefs::IsOpen()) return gifted;
    const std::string key(ITEM_DISPLAY_SAVE);
    if (platform::prefs::Prefs::GetInt(key, 0) != 0) return gifted;
    if (IsGiftLevel(currentLevelNumber, giftItemEveryLevel)) {
        std::vector<int> weighted;
        for (const ChancePair& pair : itemsAmountChance)
            for (int i = 0; i < pair.chance; ++i) weighted.push_back(pair.amount);
        const int amount = vantor::core::ExtensionMethods::Random(weighted);
        vantor::core::ExtensionMethods::Shuffle(touchable);
        // The sign is checked before the cast, as a negative amount would become a huge size.
        // Asking for 5 with 3 flat tiles marks 3.
        const size_t count = amount > 0 ? std::min(static_cast<size_t>(amount), touchable.size()) : 0;
        for (size_t i = 0; i < count; ++i) {
            touchable[i]->SetItemWithContent(true);
            gifted.push_back(touchable[i]);
        }
    }
    // Stored even when this is not a gift level, so beginning it again before completion does not
    // decide anew.
    platform::prefs::Prefs::SetInt(key, 1);
    platform::prefs::Prefs::Save();
    return gifted;
}

void Level::DropGift(Block& tile) {
    const configs::LevelConfig* levelConfig = Config();
    if (!levelConfig) return;
    const float r = platform::EngineRandom().Value();
    std::shared_ptr<vantor::core::ViewLink> link;
    // With a chance of 0.25, a draw of 0.1 gives the key and a draw of exactly 0.25 the coin.
    if (r < levelConfig->chanceOfKey)
        link = levelConfig->key;
    else
        link = levelConfig->coin;
    std::weak_ptr<bool> weak = alive;
    SpawnChildAsync<LevelItem>(link, &tile.transform())->Done([this, weak](LevelItem* item) {
        if (!item || weak.expired()) return;  // a failed spawn has been logged
        item->transform().SetLocalPosition(Vector3());
        // A pickup that lands once the completion has begun would never be taken: take it now.
        if (levelCompleted) item->Take();
    });
}

// The distance grows in proportion to the width, and `offset` is added unscaled. Width 10, field
// of view 60, no horizontal fit and offset 2: half is 0.5236, k is 0.5, so 10 / 0.5236 + 2 is
// about 21.1.
float Level::CameraDistance(float width, float verticalFov, float aspect, bool fitHorizontally, float offset) {
    const float half = verticalFov * platform::Mathf::PI / 180.0f * 0.5f;
    const float k = fitHorizontally ? aspect : 0.5f;
    return width / (2.0f * half * k) + offset;
}

platform::Bounds Level::GetChildRendererBounds(platform::GameObject& root) {
    std::vector<platform::Renderer*> renderers = root.GetComponentsInChildren<platform::Renderer>(false);
    if (renderers.empty()) return platform::Bounds(Vector3(), Vector3());
    // Starts from a real box, since growing an empty one at the origin would pull the origin into
    // the result.
    platform::Bounds box = renderers.front()->bounds();
    for (size_t i = 1; i < renderers.size(); ++i) box.Encapsulate(renderers[i]->bounds());
    return box;
}

void Level::CenterCamera() {
    platform::Camera* camera = cam.Get();
    if (!camera) camera = platform::Camera::main();
    if (camera) CenterCamera(*camera);
}

void Level::CenterCamera(platform::Camera& camera) const {
    const platform::Bounds box = GetChildRendererBounds(*gameObject());
    const float offset = Config() ? Config()->cameraOffset : 0.0f;
    const float distance =
        CameraDistance(box.size().x, camera.fieldOfView(), camera.aspect(), fitCameraHorizontally, offset);
    // Backs away from the centre along the current view direction, so the camera's rotation is
    // kept. With no renderers the width is 0 and only the offset remains.
    camera.transform().SetPosition(box.center - camera.transform().forward() * distance);
}

std::vector<LevelItem*> Level::RaycastPin() const {
    std::vector<LevelItem*> out;
    platform::Camera* camera = cam.Get();
    platform::Vector2 pointer;
    if (!camera || !PrimaryPointerHeld(pointer)) return out;
    const platform::Ray ray = camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0));
    size_t hits = 0;
    for (LevelItem* item : GetComponentsInChildren<LevelItem>(false)) {
        for (platform::Collider* collider : item->GetComponentsInChildren<platform::Collider>(false)) {
            // The limit counts collider hits, not items: an item hit on two colliders is listed
            // once but uses up two.
            if (hits >= RAYCAST_BUFFER) return out;
            platform::RaycastHit hit;
            if (!collider->participates() || !collider->Raycast(ray, hit, platform::Physics::Infinity)) continue;
            ++hits;
            if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
        }
    }
    return out;
}

void Level::TapTest() {
    platform::Vector2 pointer;
    // With the pointer up the list is left alone, so the items of the last press are taken again
    // while their refs resolve.
    if (PrimaryPointerHeld(pointer)) {
        levelItems.clear();
        for (LevelItem* item : RaycastPin()) levelItems.emplace_back(item);
    }
    // LevelItems() returns a separate vector, so this loop does not depend on `levelItems` staying
    // unchanged during Take.
    for (LevelItem* item : LevelItems()) item->Take();
    // A completion found while the shell was still beginning the level runs once it plays.
    if (completionPending && !levelCompleted) {
        qorvane::core::IHyperCasualGame* shell = Game();
        if (!shell || shell->CurrentPhase().Value() == HyperCasualGamePhase::IsPlaying) RunCompletion();
    }
}

// Lays yBlocks rows along z and xBlocks columns along x, starting at the template and spaced by
// its x scale. A template at the origin with scale 1 and a 3 by 2 grid gives x 0 to 2 and z 0 to
// 1, so maxPos is (2, 0, 1).
void Level::GenerateLevelGrid() {
    Block* element = blockElement.Get();
    if (!element) {
        platform::Log::Error("Level " + gameObject()->name() + ": no tile template to generate the grid from");
        return;
    }
    const float spacing = element->transform().localScale().x;
    const Vector3 start = element->transform().position();
    minPos = start;
    for (int r = 0; r < yBlocks; ++r) {
        for (int c = 0; c < xBlocks; ++c) {
            Block* copy = platform::Instantiate(element, &transform());
            if (!copy) continue;
            const Vector3 p(start.x + static_cast<float>(c) * spacing, start.y, start.z + static_cast<float>(r) * spacing);
            copy->transform().SetPosition(p);
            // The outer ring is the border: in a 3 by 3 grid only the middle tile is not an edge.
            copy->SetEdgeBlock(r == 0 || r == yBlocks - 1 || c == 0 || c == xBlocks - 1);
            if (r == yBlocks - 1 && c == xBlocks - 1) maxPos = p;
        }
    }
    if (generateFence) SpawnFence(xBlocks, yBlocks, spacing);
    // The first copy stands exactly on the template, so the template is switched off once the
    // copying is done.
    element->gameObject()->SetActive(false);
}

void Level::SpawnFence(int xSize, int zSize, float spacing) {
    platform::GameObject* piece = fence.Get();
    if (!piece) {
        platform::Log::Error("Level " + gameObject()->name() + ": no fence template");
        return;
    }
    const Vector3 p = piece->transform().position();
    const Vector3 angles = piece->transform().eulerAngles();
    // These shifts add up in `running`, moving each side a quarter unit from the corner where the
    // previous one ended. For size 2 by 1, spacing 1 and a template at the origin, side 0 runs x 0
    // to 2 at z 0, side 1 starts at (2.25, 0.25), side 2 at (2, 1.5) and side 3 at (-0.25, 1.25).
    static const float shiftX[4] = {0, 0.25f, -0.25f, -0.25f};
    static const float shiftZ[4] = {0, 0.25f, 0.25f, -0.25f};
    static const Vector3 step[4] = {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 0, -1)};
    Vector3 running = p;
    for (int side = 0; side < 4; ++side) {
        running.x += shiftX[side];
        running.z += shiftZ[side];
        const float yaw = angles.y - 90.0f * static_cast<float>(side);
        // Even sides run along x and odd ones along z, each with one piece more than the tiles it
        // borders: 3 + 2 + 3 + 2 for size 2 by 1.
        const int count = (side % 2 == 0 ? xSize : zSize) + 1;
        for (int i = 0; i < count; ++i) {
            platform::GameObject* copy = platform::Instantiate(piece, &transform());
            if (copy) {
                copy->transform().SetLocalPosition(Vector3(running.x, p.y, running.z));
                copy->transform().SetLocalEulerAngles(Vector3(angles.x, yaw, angles.z));
            }
            // No step after the last piece, so the next side starts from this corner. It runs even
            // if a copy failed, which keeps the later pieces in place.
            if (i < count - 1) running = running + step[side] * spacing;
        }
    }
    piece->SetActive(false);
}

// The tile lists, the reward amount and the completion flags are not listed, since HandleBegin
// sets them afresh. Both materials use the reader that accepts null, so a level without them still
// loads.
void Level::Describe(platform::json::RecordBuilder<Level>& record) {
    record.Base<platform::Component>()
        .Mark(vantor::core::AddrGroup::Key, vantor::core::AddrGroup{std::string(vantor::core::AddrGroups::Levels)})
        .Field<std::shared_ptr<qorvane::hypercasual::LevelConfigLink>>("configLink", &Level::configLink)
        .Field("fitCameraHorizontally", &Level::fitCameraHorizontally)
        .Field("skinOwnerBehaviour", &Level::skinOwnerBehaviour)
        .Field("minPos", &Level::minPos, WriteVector3, ReadVector3)
        .Field("maxPos", &Level::maxPos, WriteVector3, ReadVector3)
        .Field("generateRandomItems", &Level::generateRandomItems)
        .Field("confetti", &Level::confetti)
        .Field("blockElement", &Level::blockElement)
        .Field("generateFence", &Level::generateFence)
        .Field("fence", &Level::fence)
        .Field("xBlocks", &Level::xBlocks)
        .Field("yBlocks", &Level::yBlocks)
        .Field("untouchableMaterial", &Level::untouchableMaterial, platform::WriteMaterial, ReadOptionalMaterial)
        .Field("touchableMaterial", &Level::touchableMaterial, platform::WriteMaterial, ReadOptionalMaterial);
}

}  // namespace tessary::core
