#pragma once
// A scripted input source for tests and for playing the game by itself: timed events replayed
// frame by frame. Frame numbers count the frames latched since the script started to play (the
// first frame after InputSystem::Play is frame 0). Several events in one frame keep the order in
// which they were added; the input system's per-frame rules still apply (a press and a release of
// the same button in one frame show up in two consecutive frames).
//
//   InputScript s;
//   s.Press(3, {100, 200}).MoveTo(4, 10, {300, 200}).Release(11);
//
// Every builder call returns the script, so calls chain. The builder remembers the last pointer
// position it placed, which MoveTo interpolates from and Release uses by default.
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

namespace platform {

class InputScript {
public:
    struct Entry {
        int frame = 0;
        InputEvent event;
    };

    // Negative frames are refused (ArgumentException), as are inverted ranges.
    InputScript& Press(int frame, Vector2 position, int button = 0);
    InputScript& Move(int frame, Vector2 position);
    // Moves in even steps from the last placed position (as it is after everything added so far),
    // one move per frame from firstFrame to lastFrame, reaching `position` exactly at lastFrame.
    InputScript& MoveTo(int firstFrame, int lastFrame, Vector2 position);
    // Releases at the last placed position.
    InputScript& Release(int frame, int button = 0);
    InputScript& Release(int frame, Vector2 position, int button = 0);
    // A press at `frame`, moves over the next `frames` frames to `to`, a release in the frame after.
    // With frames 0 the release follows the press in the next frame, at `to`.
    InputScript& Drag(int frame, Vector2 from, Vector2 to, int frames = 1);
    // A press at `frame` and a release in the next frame, both at `position`.
    InputScript& Tap(int frame, Vector2 position);
    InputScript& KeyDown(int frame, KeyCode key);
    InputScript& KeyDown(int frame, std::string_view keyName);
    InputScript& KeyUp(int frame, KeyCode key);
    InputScript& KeyUp(int frame, std::string_view keyName);
    // Down at `frame`, up in the next frame.
    InputScript& KeyTap(int frame, KeyCode key);
    InputScript& Scroll(int frame, Vector2 delta);

    // The events of one frame, in the order they were added.
    std::vector<InputEvent> EventsAt(int frame) const;
    // The last frame that has an event (-1 for an empty script).
    int lastFrame() const;
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    Vector2 lastPosition() const { return last_; }

private:
    void Add(int frame, InputEvent event);
    std::vector<Entry> entries_;  // kept sorted by frame, stable within a frame
    Vector2 last_;
};

}  // namespace platform
