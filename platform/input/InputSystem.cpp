/*
 * Collects raw pointer, key and scroll events and turns them into one fixed state per frame. The
 * Push methods and a playing script feed queue_; BeginFrame clears the last frame's edges, applies
 * what this frame may take and leaves the rest in queue_, and the getters read the result.
 * AttachTo ties BeginFrame to a runtime through a hook, and the shared slot attached_ tells both
 * sides whether that tie still holds. Push, Play and SetPointerOverUiQuery call EnsureAttached
 * before they store anything, because attaching to another runtime wipes the state.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/core/Guarded.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {

bool IsPointerEvent(InputEventType type) {
    return type == InputEventType::PointerDown || type == InputEventType::PointerMove ||
           type == InputEventType::PointerUp || type == InputEventType::PointerCancel;
}

}  // namespace

// Lives inside the runtime's Input hook: when the hook goes with its runtime, the input is no
// longer attached to it and forgets what it held there. The slot is owned by the input system, so
// a slot that can still be locked means the system is still there.
struct InputSystem::Attachment {
    std::weak_ptr<Runtime*> slot;
    Runtime* runtime;
    InputSystem* system;
    // When the slot already names another runtime, the input has moved on, and the end of the old
    // runtime must not wipe state that belongs to the new one. The runtime pointer is only
    // compared here, never dereferenced.
    ~Attachment() {
        if (auto s = slot.lock(); s && *s == runtime) {
            *s = nullptr;
            system->Detached();
        }
    }
};

// A query set while no runtime was attached has overUiBound_ false and survives this; Reset alone
// leaves any query in place.
void InputSystem::Detached() {
    Reset();
    if (overUiBound_) {
        overUi_ = nullptr;
        overUiBound_ = false;
    }
}

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Main() {
    static InputSystem instance;
    return instance;
}

// The -1 for other buttons fails the range check in Push, so a caller may pass it on and the event
// is dropped.
int InputSystem::ButtonFromWindow(int windowButton) {
    switch (windowButton) {
        case 1: return 0;
        case 3: return 1;
        case 2: return 2;
        default: return -1;
    }
}

void InputSystem::Push(InputEvent event) {
    EnsureAttached();
    if (event.type == InputEventType::PointerDown || event.type == InputEventType::PointerUp) {
        if (event.button < 0 || event.button >= ButtonCount) return;
    }
    if (event.type == InputEventType::KeyDown || event.type == InputEventType::KeyUp) {
        // The getters normalize the names they look up, so the stored name must have the same
        // form. A name with nothing left, such as that of KeyCode::None, is dropped.
        event.key = NormalizeKeyName(event.key);
        if (event.key.empty()) return;
    }
    // Moves in a row only count by the last one, scrolls in a row by their sum: keep one of each.
    if (!queue_.empty() && queue_.back().type == event.type) {
        // Only neighbours merge: moves to (1, 1) and (5, 5) leave one move to (5, 5), but with a
        // press between them both stay, so the press keeps its place in the order.
        if (event.type == InputEventType::PointerMove) {
            queue_.back().position = event.position;
            return;
        }
        if (event.type == InputEventType::Scroll) {
            queue_.back().scroll += event.scroll;
            return;
        }
    }
    queue_.push_back(std::move(event));
}

void InputSystem::PushPointerDown(float x, float y, int button) {
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.position = {x, y};
    e.button = button;
    Push(std::move(e));
}

void InputSystem::PushPointerMove(float x, float y) {
    InputEvent e;
    e.type = InputEventType::PointerMove;
    e.position = {x, y};
    Push(std::move(e));
}

void InputSystem::PushPointerUp(float x, float y, int button) {
    InputEvent e;
    e.type = InputEventType::PointerUp;
    e.position = {x, y};
    e.button = button;
    Push(std::move(e));
}

void InputSystem::PushPointerCancel() {
    InputEvent e;
    e.type = InputEventType::PointerCancel;
    Push(std::move(e));
}

void InputSystem::PushKey(KeyCode key, bool down) { PushKey(KeyCodeName(key), down); }

void InputSystem::PushKey(std::string_view keyName, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = std::string(keyName);
    Push(std::move(e));
}

void InputSystem::PushScroll(float dx, float dy) {
    InputEvent e;
    e.type = InputEventType::Scroll;
    e.scroll = {dx, dy};
    Push(std::move(e));
}

// Nothing is released at once: the cancel and the key ups are queued and take effect in a later
// BeginFrame, behind whatever already waits.
void InputSystem::ReleaseAll() {
    PushPointerCancel();
    // Keys held now, and keys whose down is still queued.
    std::vector<std::string> keys(keysHeld_.begin(), keysHeld_.end());
    for (const auto& e : queue_)
        if (e.type == InputEventType::KeyDown) keys.push_back(e.key);
    // A key can be both held and queued, and unique drops only adjacent duplicates, hence the
    // sort. The names are gathered in a copy because PushKey appends to queue_, which would break
    // a loop still running over it.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& key : keys) PushKey(key, false);
}

void InputSystem::Play(InputScript script) {
    EnsureAttached();
    script_ = std::move(script);
    scriptNext_ = 0;
    scriptFrame_ = -1;
}

// Events the script has already handed to queue_ stay there and still play; scriptFrame_ keeps its
// last value.
void InputSystem::StopScript() { script_.reset(); }

void InputSystem::Reset() {
    queue_.clear();
    script_.reset();
    scriptNext_ = 0;
    scriptFrame_ = -1;
    std::fill(std::begin(held_), std::end(held_), false);
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    position_ = {};
    scroll_ = {};
    touch_.reset();
    touchPrevious_ = {};
    touchBegan_ = false;
    keysHeld_.clear();
    keysDown_.clear();
    keysUp_.clear();
}

void InputSystem::ApplyPointer(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerMove:
            position_ = e.position;
            break;
        case InputEventType::PointerDown:
            held_[e.button] = true;
            down_[e.button] = true;
            position_ = e.position;
            if (e.button == 0) {
                touch_ = Touch{0, TouchPhase::Began, e.position, {}, 1};
                touchPrevious_ = e.position;
                touchBegan_ = true;
            }
            break;
        case InputEventType::PointerUp:
            held_[e.button] = false;
            up_[e.button] = true;
            position_ = e.position;
            // The touch stays readable as Ended for this frame; BeginFrame gives it the release
            // position and removes it at the start of the next frame.
            if (e.button == 0 && touch_) touch_->phase = TouchPhase::Ended;
            break;
        case InputEventType::PointerCancel:
            // Each held button also reports an up in this frame, while position_ stays where it
            // was.
            for (int b = 0; b < ButtonCount; ++b)
                if (held_[b]) {
                    held_[b] = false;
                    up_[b] = true;
                }
            if (touch_) touch_->phase = TouchPhase::Canceled;
            break;
        default:
            break;
    }
}

void InputSystem::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    keysDown_.clear();
    keysUp_.clear();
    scroll_ = {};
    touchBegan_ = false;
    // Runs before new events are applied, so a press in this frame can start a fresh touch in
    // place of the finished one.
    if (touch_ && (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled)) touch_.reset();

    if (script_) {
        scriptFrame_ = scriptNext_++;
        for (auto& e : script_->EventsAt(scriptFrame_)) queue_.push_back(std::move(e));
        // An empty script has lastFrame() -1 and is dropped at its first frame. Script events that
        // have to wait live on in queue_ after the script itself is gone.
        if (scriptFrame_ >= script_->lastFrame()) script_.reset();
    }

    bool pointerDone = false, keysDone = false;
    std::unordered_set<std::string> changedKeys;
    std::vector<InputEvent> later;
    for (auto& e : queue_) {
        if (IsPointerEvent(e.type)) {
            if (pointerDone) {
                later.push_back(std::move(e));
                continue;
            }
            // Judged against held_ as it stands now, not as it was when the event was pushed,
            // since events applied in between may have changed it.
            bool transition = false;
            if (e.type == InputEventType::PointerDown) transition = !held_[e.button];
            else if (e.type == InputEventType::PointerUp) transition = held_[e.button];
            else if (e.type == InputEventType::PointerCancel)
                transition = std::any_of(std::begin(held_), std::end(held_), [](bool h) { return h; });
            // A press of a held button or a release of a free one changes nothing.
            if (e.type == InputEventType::PointerMove || transition) ApplyPointer(e);
            if (transition) pointerDone = true;
        } else if (e.type == InputEventType::Scroll) {
            scroll_ += e.scroll;
        } else {
            const bool down = e.type == InputEventType::KeyDown;
            const bool held = keysHeld_.count(e.key) > 0;
            // Must come before the repeat test. With down, up, down of a free key queued together,
            // the up is put off, so the key is still held when the last down is reached; it would
            // pass for a repeat and be lost. As it is, the three play in three successive frames.
            if (keysDone) {
                later.push_back(std::move(e));
                continue;
            }
            // Repeats (a down of a held key, an up of a free one) change nothing.
            if (down == held) continue;
            if (changedKeys.count(e.key)) {
                keysDone = true;
                later.push_back(std::move(e));
                continue;
            }
            if (down) {
                keysHeld_.insert(e.key);
                keysDown_.insert(e.key);
            } else {
                keysHeld_.erase(e.key);
                keysUp_.insert(e.key);
            }
            changedKeys.insert(e.key);
        }
    }
    // Pointer and key events wait in one list in their old order, and whatever is pushed later
    // lands behind them.
    queue_ = std::move(later);

    // The phase and delta are settled once all events are in. With touchPrevious_ at (100, 200)
    // and the pointer now at (130, 200), the delta is (30, 0) and the phase Moved; with no further
    // move the next frame gives Stationary. An Ended touch can still carry a delta, while a
    // Canceled one keeps its last position and so has none.
    if (touch_) {
        if (touchBegan_) {
            touch_->deltaPosition = {};
        } else {
            if (touch_->phase != TouchPhase::Canceled) touch_->position = position_;
            touch_->deltaPosition = touch_->position - touchPrevious_;
            if (touch_->phase != TouchPhase::Ended && touch_->phase != TouchPhase::Canceled)
                touch_->phase = touch_->deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touchPrevious_ = touch_->position;
    }
}

void InputSystem::SetPointerOverUiQuery(std::function<bool(Vector2)> query) {
    EnsureAttached();
    overUi_ = std::move(query);
    // Read after EnsureAttached, so it reflects the runtime attached by now. A null query is never
    // bound.
    overUiBound_ = overUi_ && *attached_ != nullptr;
}

void InputSystem::AttachTo(Runtime& runtime) {
    // Every push comes through here while a runtime is current; without this return each one would
    // reset the state and add another hook.
    if (*attached_ == &runtime) return;
    Detached();
    *attached_ = &runtime;
    // Built in place: a copy (it has no move) would detach the system as the copy goes.
    auto attachment = std::shared_ptr<Attachment>(new Attachment{attached_, &runtime, this});
    InputSystem* self = this;
    // The lambda shares ownership of the attachment, so the attachment lives as long as the hook
    // does and its destructor runs when the hook is destroyed. While the slot names another
    // runtime, the hook does nothing.
    runtime.AddHook(FrameSlot::Input, [attachment, self] {
        auto s = attachment->slot.lock();
        if (s && *s == attachment->runtime) self->BeginFrame();
    });
}

// With no current runtime the attachment stays as it is and events are still queued; they are
// applied once BeginFrame is called.
void InputSystem::EnsureAttached() {
    if (Runtime* current = Runtime::Current()) AttachTo(*current);
}

bool InputSystem::GetMouseButton(int button) const { return button >= 0 && button < ButtonCount && held_[button]; }
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < ButtonCount && down_[button];
}
bool InputSystem::GetMouseButtonUp(int button) const { return button >= 0 && button < ButtonCount && up_[button]; }

Touch InputSystem::GetTouch(int index) const {
    // Only index 0 with a touch present passes this check, so touch_ is set when it is
    // dereferenced below.
    if (index < 0 || index >= touchCount())
        throw ArgumentOutOfRangeException(Format("Touch index {0} is out of range (touch count {1})", index, touchCount()));
    return *touch_;
}

std::vector<Touch> InputSystem::touches() const {
    if (!touch_) return {};
    return {*touch_};
}

bool InputSystem::GetKey(KeyCode key) const { return GetKey(KeyCodeName(key)); }
bool InputSystem::GetKey(std::string_view keyName) const { return keysHeld_.count(NormalizeKeyName(keyName)) > 0; }
bool InputSystem::GetKeyDown(KeyCode key) const { return GetKeyDown(KeyCodeName(key)); }
bool InputSystem::GetKeyDown(std::string_view keyName) const {
    return keysDown_.count(NormalizeKeyName(keyName)) > 0;
}
bool InputSystem::GetKeyUp(KeyCode key) const { return GetKeyUp(KeyCodeName(key)); }
bool InputSystem::GetKeyUp(std::string_view keyName) const { return keysUp_.count(NormalizeKeyName(keyName)) > 0; }

// Mouse buttons count as keys here, as they do in anyKeyDown.
bool InputSystem::anyKey() const {
    return !keysHeld_.empty() || std::any_of(std::begin(held_), std::end(held_), [](bool h) { return h; });
}

bool InputSystem::anyKeyDown() const {
    return !keysDown_.empty() || std::any_of(std::begin(down_), std::end(down_), [](bool d) { return d; });
}

bool InputSystem::IsPointOverUi(Vector2 point) const {
    if (!overUi_) return false;
    bool over = false;
    if (!CallGuarded([&] { over = overUi_(point); })) return false;
    return over;
}

bool InputSystem::IsPointerOverUi() const { return IsPointOverUi(position_); }

// Uses the touch's own position, which can differ from position_ in the frame of a cancel.
bool InputSystem::IsPointerOverUi(int fingerId) const {
    if (!touch_ || touch_->fingerId != fingerId) return false;
    return IsPointOverUi(touch_->position);
}

}  // namespace platform
