#pragma once
// Keyboard keys. Internally a key is its lower-case name as the window reports it ("escape", "a",
// "left", "return", "left shift", "f1"); KeyCode names the keys the game and the framework use.
// Keys without a KeyCode can still be pushed and read by name.
#include <string>
#include <string_view>

namespace platform {

enum class KeyCode {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Home, End, PageUp, PageDown,
};

// The key's name ("" for None).
std::string KeyCodeName(KeyCode key);
// The KeyCode of a name, case-insensitive; None for names without one.
KeyCode KeyCodeFromName(std::string_view name);
// A key name as stored: lower case, surrounding blanks removed.
std::string NormalizeKeyName(std::string_view name);

}  // namespace platform
