#pragma once
// Key material of the cipher utilities, read from a configuration file that lives outside the source
// tree (the companion web service holds the same SecurityUtil password and salt). Nothing here has
// a built-in value: without the file the cipher features are off and say so.
//
// File form (JSON, UTF-8):
//   {
//     "securityUtil": { "cipherPassword": "<16 characters>", "cipherSalt": "<Base64 of 13 bytes>" },
//     "encryptedPreferences": { "password": "<17 characters>", "salt": "<16 characters>", "iv": "<16 characters>" }
//   }
// Either section may be missing (that feature is then off). Values are never logged.
#include <filesystem>
#include <optional>
#include <string>

namespace vantor::core {

// SecurityUtil: PBKDF2 takes the password's UTF-8 bytes and the salt bytes as they are.
struct SecurityKeyMaterial {
    std::string cipherPassword;
    std::string cipherSalt;  // raw bytes
};

// EncryptedPreferences: the UTF-8 bytes of each text; the IV text must be 16 bytes.
struct EncryptedPreferencesSettings {
    std::string password;
    std::string salt;
    std::string iv;
};

struct CipherSettings {
    std::optional<SecurityKeyMaterial> securityUtil;
    std::optional<EncryptedPreferencesSettings> encryptedPreferences;

    // The file named by the environment variable TESSARY_CIPHER_SETTINGS, else "cipher.json" in the
    // application's data folder.
    static std::filesystem::path DefaultPath();
    // Reads the file. A missing, unreadable or malformed file, or a section with a missing or unusable
    // value, logs one error naming the file (never a value) and gives nothing for that file or section.
    static std::optional<CipherSettings> Load(const std::filesystem::path& file);
    // Loads DefaultPath() and configures SecurityUtil from it (off when absent). Returns the settings.
    static std::optional<CipherSettings> LoadAndConfigure();
};

}  // namespace vantor::core
