/*
 * Translates between KeyCode values and key names by scanning one table, and defines the normal
 * form of a name. KeyCodeFromName normalizes its input before the scan, while KeyCodeName returns
 * the table's text as it is, so the table itself has to hold names in normal form.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {

namespace {

struct KeyEntry {
    KeyCode code;
    const char* name;
};

// Names must be lower case without surrounding blanks, or KeyCodeFromName can never match them. A
// KeyCode without a row here gets an empty name, and InputSystem::Push drops key events with an
// empty name.
constexpr KeyEntry kKeys[] = {
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"}, {KeyCode::Return, "return"},
    {KeyCode::Escape, "escape"}, {KeyCode::Space, "space"}, {KeyCode::Delete, "delete"},
    {KeyCode::Alpha0, "0"}, {KeyCode::Alpha1, "1"}, {KeyCode::Alpha2, "2"}, {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"}, {KeyCode::Alpha5, "5"}, {KeyCode::Alpha6, "6"}, {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"}, {KeyCode::Alpha9, "9"},
    {KeyCode::A, "a"}, {KeyCode::B, "b"}, {KeyCode::C, "c"}, {KeyCode::D, "d"}, {KeyCode::E, "e"},
    {KeyCode::F, "f"}, {KeyCode::G, "g"}, {KeyCode::H, "h"}, {KeyCode::I, "i"}, {KeyCode::J, "j"},
    {KeyCode::K, "k"}, {KeyCode::L, "l"}, {KeyCode::M, "m"}, {KeyCode::N, "n"}, {KeyCode::O, "o"},
    {KeyCode::P, "p"}, {KeyCode::Q, "q"}, {KeyCode::R, "r"}, {KeyCode::S, "s"}, {KeyCode::T, "t"},
    {KeyCode::U, "u"}, {KeyCode::V, "v"}, {KeyCode::W, "w"}, {KeyCode::X, "x"}, {KeyCode::Y, "y"},
    {KeyCode::Z, "z"},
    {KeyCode::UpArrow, "up"}, {KeyCode::DownArrow, "down"}, {KeyCode::RightArrow, "right"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::F1, "f1"}, {KeyCode::F2, "f2"}, {KeyCode::F3, "f3"}, {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"}, {KeyCode::F6, "f6"}, {KeyCode::F7, "f7"}, {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"}, {KeyCode::F10, "f10"}, {KeyCode::F11, "f11"}, {KeyCode::F12, "f12"},
    {KeyCode::LeftShift, "left shift"}, {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftControl, "left ctrl"}, {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftAlt, "left alt"}, {KeyCode::RightAlt, "right alt"},
    {KeyCode::Home, "home"}, {KeyCode::End, "end"}, {KeyCode::PageUp, "pageup"},
    {KeyCode::PageDown, "pagedown"},
};

}  // namespace

std::string KeyCodeName(KeyCode key) {
    for (const auto& entry : kKeys)
        if (entry.code == key) return entry.name;
    return {};
}

// Trims both ends, then lowers each character: " Left Shift " becomes "left shift", with the inner
// blank kept. A name of blanks only becomes empty. The casts to unsigned char are needed because
// isspace and tolower are undefined for negative char values.
std::string NormalizeKeyName(std::string_view name) {
    size_t begin = 0, end = name.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(name[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(name[end - 1]))) --end;
    std::string out(name.substr(begin, end - begin));
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

KeyCode KeyCodeFromName(std::string_view name) {
    const std::string key = NormalizeKeyName(name);
    // None has no row in the table, so an empty name and an unknown one end in the same result.
    if (key.empty()) return KeyCode::None;
    for (const auto& entry : kKeys)
        if (key == entry.name) return entry.code;
    return KeyCode::None;
}

}  // namespace platform
