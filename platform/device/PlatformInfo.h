#pragma once
// Which kind of device the app runs as, and whether it runs inside the development editor. A value
// that is handed to whoever needs it (modules keep their own copy, tests set any combination), so
// the phone-only branches of the toolkit run on the desktop too; nothing here is decided at build
// time. The app's own value is Current(): a desktop, outside the editor, unless set.
namespace platform::device {

enum class RuntimePlatform { Desktop, Android, Ios };

struct PlatformInfo {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool inEditor = false;

    bool IsIos() const { return platform == RuntimePlatform::Ios; }
    bool IsAndroid() const { return platform == RuntimePlatform::Android; }

    static PlatformInfo Current();
    static void SetCurrent(PlatformInfo info);
};

}  // namespace platform::device
