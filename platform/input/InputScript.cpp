/*
 * Builds a list of input events tied to frame numbers and hands back those of a requested frame.
 * The building calls return the script itself, so they can be chained, and they all store through
 * Add, which keeps the entries sorted by frame; EventsAt and lastFrame rely on that order. The
 * pointer calls also share last_, the latest scripted position, from which MoveTo starts and at
 * which a Release without a position lands. It follows the order of the calls, not of the frames.
 */
#include "platform/input/InputScript.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/base/Format.h"

namespace platform {

namespace {

// Frames and durations stay far below the int range, so frame + duration + 1 never overflows.
constexpr int kMaxFrame = 1 << 29;

InputEvent PointerEvent(InputEventType type, Vector2 position, int button) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.button = button;
    return e;
}

InputEvent KeyEvent(InputEventType type, std::string_view name) {
    InputEvent e;
    e.type = type;
    e.key = NormalizeKeyName(name);
    if (e.key.empty()) throw ArgumentException("A scripted key needs a name");
    return e;
}

// The returned view points into storage, so the caller's string must outlive its use. The callers
// below keep it as a local until the forwarded call has copied the name.
std::string_view NameOf(KeyCode key, std::string& storage) {
    storage = KeyCodeName(key);
    if (storage.empty()) throw ArgumentException("A scripted key needs a name");
    return storage;
}

}  // namespace

void InputScript::Add(int frame, InputEvent event) {
    if (frame < 0) throw ArgumentException(Format("Script frames start at 0, got {0}", frame));
    if (frame > kMaxFrame) throw ArgumentException(Format("Script frame {0} is too far ahead", frame));
    // After every entry of the same frame: events of one frame keep the order they were added in.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), frame,
                               [](int f, const Entry& e) { return f < e.frame; });
    entries_.insert(at, Entry{frame, std::move(event)});
}

InputScript& InputScript::Press(int frame, Vector2 position, int button) {
    Add(frame, PointerEvent(InputEventType::PointerDown, position, button));
    // Updated after Add, so a rejected frame leaves the remembered position as it was.
    last_ = position;
    return *this;
}

InputScript& InputScript::Move(int frame, Vector2 position) {
    Add(frame, PointerEvent(InputEventType::PointerMove, position, 0));
    last_ = position;
    return *this;
}

InputScript& InputScript::MoveTo(int firstFrame, int lastFrame, Vector2 position) {
    if (lastFrame < firstFrame)
        throw ArgumentException(Format("Move frames {0}-{1} are in the wrong order", firstFrame, lastFrame));
    // Taken once before the loop, so the steps are even parts of one straight line.
    const Vector2 from = last_;
    const int steps = lastFrame - firstFrame + 1;
    for (int i = 1; i <= steps; ++i) {
        // From (0,0) to (30,0) over frames 5-7 there are 3 steps: x is 10, 20, then 30. The first
        // frame already moves, and the last uses the target itself, so rounding can't leave the
        // pointer slightly off.
        const Vector2 p = i == steps ? position : from + (position - from) * (float(i) / float(steps));
        Add(firstFrame + i - 1, PointerEvent(InputEventType::PointerMove, p, 0));
    }
    last_ = position;
    return *this;
}

InputScript& InputScript::Release(int frame, int button) { return Release(frame, last_, button); }

InputScript& InputScript::Release(int frame, Vector2 position, int button) {
    Add(frame, PointerEvent(InputEventType::PointerUp, position, button));
    last_ = position;
    return *this;
}

InputScript& InputScript::Drag(int frame, Vector2 from, Vector2 to, int frames) {
    if (frames < 0 || frames > kMaxFrame) throw ArgumentException(Format("A drag cannot take {0} frames", frames));
    // Press sets last_ to the start point, which MoveTo then departs from. With frame 10 and 3
    // frames, the press is at 10, the moves at 11-13 and the release at 14. With 0 frames there is
    // no move, and the release at 11 jumps to the end point.
    Press(frame, from);
    if (frames > 0) MoveTo(frame + 1, frame + frames, to);
    return Release(frame + frames + 1, to);
}

InputScript& InputScript::Tap(int frame, Vector2 position) {
    Press(frame, position);
    return Release(frame + 1, position);
}

InputScript& InputScript::KeyDown(int frame, KeyCode key) {
    std::string name;
    return KeyDown(frame, NameOf(key, name));
}

InputScript& InputScript::KeyDown(int frame, std::string_view keyName) {
    Add(frame, KeyEvent(InputEventType::KeyDown, keyName));
    return *this;
}

InputScript& InputScript::KeyUp(int frame, KeyCode key) {
    std::string name;
    return KeyUp(frame, NameOf(key, name));
}

InputScript& InputScript::KeyUp(int frame, std::string_view keyName) {
    Add(frame, KeyEvent(InputEventType::KeyUp, keyName));
    return *this;
}

InputScript& InputScript::KeyTap(int frame, KeyCode key) {
    // The release gets its own frame, so the key is down for one frame before it goes up.
    KeyDown(frame, key);
    return KeyUp(frame + 1, key);
}

InputScript& InputScript::Scroll(int frame, Vector2 delta) {
    InputEvent e;
    e.type = InputEventType::Scroll;
    e.scroll = delta;
    Add(frame, std::move(e));
    return *this;
}

std::vector<InputEvent> InputScript::EventsAt(int frame) const {
    std::vector<InputEvent> out;
    // Finds the first entry of the frame by binary search. The events are copied and stay in the
    // script, so the same frame can be asked for again; a frame without entries gives an empty
    // list.
    auto lo = std::lower_bound(entries_.begin(), entries_.end(), frame,
                               [](const Entry& e, int f) { return e.frame < f; });
    for (auto it = lo; it != entries_.end() && it->frame == frame; ++it) out.push_back(it->event);
    return out;
}

// The last entry has the highest frame because of the sorting; -1 lies below the valid frames and
// marks an empty script.
int InputScript::lastFrame() const { return entries_.empty() ? -1 : entries_.back().frame; }

}  // namespace platform
