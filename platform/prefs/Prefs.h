#pragma once
// The process-wide preference store, as the engine offers it to every part of the game. The app opens
// it on its data folder at start-up (Open) and saves it on pause and quit; tests open one on a
// temporary folder or put their own store in (Use). Using it before either throws
// platform::InvalidOperationException("The preference store is not open").
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace platform::prefs {

class Prefs {
public:
    static PreferenceStore& Open(const std::filesystem::path& folder, PreferenceStoreOptions options = {});
    static void Use(std::shared_ptr<PreferenceStore> store);
    // Drops the current store without saving it.
    static void Close();
    static bool IsOpen();
    static PreferenceStore& Current();

    static void SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
    static void SetInt(const std::string& key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Current().SetFloat(key, value); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Current().GetString(key, defaultValue);
    }
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static bool HasKey(const std::string& key) { return Current().HasKey(key); }
    static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Save() { return Current().Save(); }
};

}  // namespace platform::prefs
