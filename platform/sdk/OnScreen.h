#pragma once
// Whether the SDK stand-ins draw on screen: set while the app shows its frames in a window (the
// presentation sets it), so that headless runs, screenshots included, stay as they were.
namespace platform::sdk {

class OnScreen {
public:
    static bool Active() { return Flag(); }
    static void SetActive(bool active) { Flag() = active; }

private:
    static bool& Flag() {
        static bool active = false;
        return active;
    }
};

}  // namespace platform::sdk
