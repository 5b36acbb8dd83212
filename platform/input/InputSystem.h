#pragma once
// The input of one running game: the pointer (mouse buttons and position), the touch it makes,
// keyboard keys, the scroll wheel, and the question whether the pointer is over UI.
//
// Sources push raw events at any time (the window loop, a test, the scripted source); the events
// are queued and applied at the start of the next frame by BeginFrame, which the runtime's
// Input slot calls once per frame. Everything read during a frame is therefore the same for
// every reader in that frame.
//
// Per-frame rules, so that no press or release is ever lost:
//   - a pointer press or release ends the pointer events of a frame: it takes effect in this frame
//     and the events after it wait for the next frame (a press and release that arrive between two
//     frames show a held pointer for one frame, then the release; a press followed by moves shows
//     the press at its own position first);
//   - a key changes at most once a frame: its second change, and every key event after it, waits
//     for the next frame; repeated downs of a held key are ignored;
//   - pointer moves in between are merged (the latest position counts), scroll deltas are summed.
//
// Positions are screen pixels with the origin at the LOWER LEFT, y up (the window loop converts
// with FromTopLeft). Button 0 is the primary button (left mouse button, the finger), 1 the
// secondary, 2 the middle one. While button 0 is held, the pointer is also touch 0: Began in the
// frame of the press, Moved or Stationary while held, Ended (or Canceled) in the frame of the
// release, then gone.
//
// Main() is the process-wide instance the Input facade reads. It attaches itself to the current
// runtime when something pushes or reads input (EnsureAttached). When that runtime goes, or the
// input attaches to another one, it starts from a clean state (nothing held, nothing queued, no
// script, no UI query of the old runtime).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

class Runtime;

class InputSystem {
public:
    static constexpr int ButtonCount = 3;

    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& Main();

    // SDL's top-left y (window points) to our lower-left y.
    static float FromTopLeft(float y, float screenHeight) { return screenHeight - y; }
    // An SDL mouse button number (1 left, 2 middle, 3 right) to ours; -1 for other buttons.
    static int ButtonFromWindow(int windowButton);

    // Raw event feed (y already lower-left). Buttons outside 0..2 are ignored.
    void PushPointerDown(float x, float y, int button = 0);
    void PushPointerMove(float x, float y);
    void PushPointerUp(float x, float y, int button = 0);
    // Releases every held button without a click: the touch ends as Canceled (focus lost).
    void PushPointerCancel();
    void PushKey(KeyCode key, bool down);
    void PushKey(std::string_view keyName, bool down);
    void PushScroll(float dx, float dy);
    void Push(InputEvent event);
    // Releases every held key and button (as PushPointerCancel and a key up for each held key).
    void ReleaseAll();

    // Scripted source: replaces any script playing; its frame 0 is the next frame latched.
    void Play(InputScript script);
    void StopScript();
    bool scriptPlaying() const { return script_.has_value(); }
    // The script frame that the last latched frame played (-1 before the first).
    int scriptFrame() const { return scriptFrame_; }

    // Applies the queued events (and the script's events for its next frame): the start of a frame.
    void BeginFrame();
    // Forgets all state, queued events and the script (the UI query and touch support stay).
    void Reset();

    // Drives BeginFrame from the runtime's Input slot. Attaching to another runtime leaves the
    // earlier one and resets; the attachment ends by itself when either side is destroyed.
    void AttachTo(Runtime& runtime);
    void EnsureAttached();
    Runtime* attachedRuntime() const { return *attached_; }

    // Reading (this frame's values).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return position_; }
    Vector2 mouseScrollDelta() const { return scroll_; }
    int touchCount() const { return touch_ ? 1 : 0; }
    // ArgumentOutOfRangeException outside 0..touchCount()-1.
    Touch GetTouch(int index) const;
    std::vector<Touch> touches() const;
    bool GetKey(KeyCode key) const;
    bool GetKey(std::string_view keyName) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyDown(std::string_view keyName) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetKeyUp(std::string_view keyName) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    // The back key (Escape) went down in this frame.
    bool backKeyDown() const { return GetKeyDown(KeyCode::Escape); }

    // Whether the device reports touches natively (false on the desktop; the mouse still makes
    // touch 0 either way).
    bool touchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool value) { touchSupported_ = value; }

    // The UI layer's answer to "is this screen point over a UI element". Null: never. The UI
    // layer sets it while its event system lives and clears it when the event system goes. A query
    // set while a runtime is current belongs to that runtime: it is dropped when the input moves on
    // to another runtime, so that it never reaches a UI that is gone.
    void SetPointerOverUiQuery(std::function<bool(Vector2)> query);
    bool hasPointerOverUiQuery() const { return bool(overUi_); }
    // The mouse pointer's position over UI.
    bool IsPointerOverUi() const;
    // The touch with that finger id over UI (false when there is no such touch).
    bool IsPointerOverUi(int fingerId) const;
    // Any screen point (the query inside a catch-and-log boundary; a throwing query reads false).
    bool IsPointOverUi(Vector2 point) const;

    // Events queued for later frames (diagnostics and tests).
    size_t pendingEventCount() const { return queue_.size(); }

private:
    struct Attachment;
    void ApplyPointer(const InputEvent& e);
    // The runtime it was attached to is gone or replaced: a clean state, and no UI query of it.
    void Detached();

    std::vector<InputEvent> queue_;
    std::optional<InputScript> script_;
    int scriptNext_ = 0;   // the script frame to play at the next latch
    int scriptFrame_ = -1;

    // This frame's state.
    bool held_[ButtonCount] = {};
    bool down_[ButtonCount] = {};
    bool up_[ButtonCount] = {};
    Vector2 position_;
    Vector2 scroll_;
    std::optional<Touch> touch_;
    Vector2 touchPrevious_;
    bool touchBegan_ = false;  // the touch began in this frame
    std::unordered_set<std::string> keysHeld_, keysDown_, keysUp_;

    bool touchSupported_ = false;
    std::function<bool(Vector2)> overUi_;
    bool overUiBound_ = false;  // the query was set while attached to a runtime
    std::shared_ptr<Runtime*> attached_ = std::make_shared<Runtime*>(nullptr);
};

}  // namespace platform
