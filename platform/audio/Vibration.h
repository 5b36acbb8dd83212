#pragma once
// The device's vibration. There is no vibrator here: a vibration is counted so that a test (or a
// log line at exit) can tell how often the game asked for one.
namespace platform {

class Vibration {
public:
    // One short default vibration.
    static void Vibrate();
    static int Count();
    static void ResetCount();
};

}  // namespace platform
