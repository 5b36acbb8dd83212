/*
 * Gives game code static access to the main input system, so callers need no input object of their
 * own. Each query goes through Get and is forwarded with its arguments and result unchanged. No
 * state is kept here, so any change to how input is tracked belongs in InputSystem.
 */
#pragma once
// The engine's Input: this frame's pointer, touches and keys, read from InputSystem::Main() (see
// there for the per-frame rules). Reading attaches the input to the current runtime when needed.
#include <string_view>
#include <vector>

#include "platform/input/InputSystem.h"

namespace platform {

class Input {
public:
    static bool GetMouseButton(int button) { return Get().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return Get().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return Get().GetMouseButtonUp(button); }
    static Vector2 mousePosition() { return Get().mousePosition(); }
    static Vector2 mouseScrollDelta() { return Get().mouseScrollDelta(); }
    static int touchCount() { return Get().touchCount(); }
    static Touch GetTouch(int index) { return Get().GetTouch(index); }
    static std::vector<Touch> touches() { return Get().touches(); }
    static bool touchSupported() { return Get().touchSupported(); }
    static bool GetKey(KeyCode key) { return Get().GetKey(key); }
    static bool GetKey(std::string_view name) { return Get().GetKey(name); }
    static bool GetKeyDown(KeyCode key) { return Get().GetKeyDown(key); }
    static bool GetKeyDown(std::string_view name) { return Get().GetKeyDown(name); }
    static bool GetKeyUp(KeyCode key) { return Get().GetKeyUp(key); }
    static bool GetKeyUp(std::string_view name) { return Get().GetKeyUp(name); }
    static bool anyKey() { return Get().anyKey(); }
    static bool anyKeyDown() { return Get().anyKeyDown(); }
    static bool backKeyDown() { return Get().backKeyDown(); }
    static bool IsPointerOverUi() { return Get().IsPointerOverUi(); }
    static bool IsPointerOverUi(int fingerId) { return Get().IsPointerOverUi(fingerId); }

private:
    // The shared way in for the queries above. Attaching happens on each read rather than once at
    // start-up, so the first query after a change of runtime already finds the input attached. A
    // new query should go through here too; calling InputSystem::Main() directly would skip that
    // step.
    static InputSystem& Get() {
        InputSystem& input = InputSystem::Main();
        input.EnsureAttached();
        return input;
    }
};

}  // namespace platform
