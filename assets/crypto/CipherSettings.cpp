/*
 * Reads cipher key material from a JSON file and hands it on as optional sections. Load checks the
 * file as a whole first and then each section by itself, so one bad section does not cost the
 * other. LoadAndConfigure runs it on the default path, passes the securityUtil part to
 * SecurityUtil and returns the whole settings, from which the caller takes the preferences part.
 */
#include "assets/crypto/CipherSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "assets/crypto/SecurityUtil.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/codec/Base64.h"
#include "platform/device/DataFolder.h"
#include "platform/json/DomReader.h"

namespace vantor::core {

namespace {

using platform::json::Dom;

// False for a missing name, a value that is not a string and an empty string, so callers treat the
// three alike.
bool ReadText(const Dom& section, const char* name, std::string& out) {
    auto found = section.find(name);
    if (found == section.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return !out.empty();
}

}  // namespace

std::filesystem::path CipherSettings::DefaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("TESSARY_CIPHER_SETTINGS"); path && *path) return path;
    return platform::device::DataFolder::Path() / "cipher.json";
}

std::optional<CipherSettings> CipherSettings::Load(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        platform::Log::Error(platform::Format("Cipher settings not found at {0}: enciphering is off", where));
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // A failed parse becomes a discarded document, so the next check covers bad syntax and a wrong
    // top-level type together.
    Dom document = platform::json::ReadDom(buffer.str()).value_or(Dom::value_t::discarded);
    if (document.is_discarded() || !document.is_object()) {
        platform::Log::Error(platform::Format("Cipher settings at {0} are not a JSON object: enciphering is off", where));
        return std::nullopt;
    }

    CipherSettings settings;
    // An absent section is skipped without a log; only one that is present but unusable is
    // reported.
    if (auto section = document.find("securityUtil"); section != document.end()) {
        SecurityKeyMaterial keys;
        std::string salt;
        platform::codec::Bytes saltBytes;
        if (section->is_object() && ReadText(*section, "cipherPassword", keys.cipherPassword) &&
            ReadText(*section, "cipherSalt", salt) && platform::codec::TryBase64Decode(salt, saltBytes) &&
            !saltBytes.empty()) {
            // The string serves as a byte container: decoded salt may contain zero bytes, so its
            // length must come from size().
            keys.cipherSalt.assign(saltBytes.begin(), saltBytes.end());
            settings.securityUtil = std::move(keys);
        } else {
            platform::Log::Error(platform::Format(
                "Cipher settings at {0}: \"securityUtil\" needs a cipherPassword and a Base64 cipherSalt", where));
        }
    }
    if (auto section = document.find("encryptedPreferences"); section != document.end()) {
        EncryptedPreferencesSettings prefs;
        // The size counts bytes, not characters: 15 ASCII letters plus one two-byte UTF-8 letter
        // make 17 and are refused.
        if (section->is_object() && ReadText(*section, "password", prefs.password) &&
            ReadText(*section, "salt", prefs.salt) && ReadText(*section, "iv", prefs.iv) && prefs.iv.size() == 16) {
            settings.encryptedPreferences = std::move(prefs);
        } else {
            platform::Log::Error(platform::Format(
                "Cipher settings at {0}: \"encryptedPreferences\" needs a password, a salt and an iv of 16 bytes", where));
        }
    }
    return settings;
}

std::optional<CipherSettings> CipherSettings::LoadAndConfigure() {
    std::optional<CipherSettings> settings = Load(DefaultPath());
    // Called even when loading failed, with nothing as the argument, so SecurityUtil is told about
    // the absence too.
    SecurityUtil::Configure(settings ? settings->securityUtil : std::nullopt);
    return settings;
}

}  // namespace vantor::core
