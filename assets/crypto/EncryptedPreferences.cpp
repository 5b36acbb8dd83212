/*
 * Keeps text values enciphered in the platform preference store. The constructor derives the key
 * and IV once from the settings; writing pads, enciphers and Base64-encodes a value, and reading
 * undoes those steps in reverse. Both first check that settings were given, while the calls that
 * handle no value go straight to the store.
 */
#include "assets/crypto/EncryptedPreferences.h"

#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Cipher.h"
#include "platform/codec/Utf.h"
#include "platform/prefs/Prefs.h"

namespace vantor::core {

namespace codec = platform::codec;
using platform::prefs::Prefs;

namespace {
constexpr int kIterations = 1000;
constexpr const char* kNotConfigured = "EncryptedPreferences: no cipher settings are configured";
}  // namespace

EncryptedPreferences::EncryptedPreferences(const std::optional<EncryptedPreferencesSettings>& settings) {
    // Construction succeeds without settings; the lack shows up later, in Init and
    // RequireSettings.
    if (!settings) return;
    if (settings->iv.size() != 16)
        throw platform::ArgumentException("EncryptedPreferences: the initialisation vector must be 16 bytes");
    key_ = codec::Pbkdf2HmacSha1(codec::AsBytes(settings->password), codec::AsBytes(settings->salt), kIterations, 16);
    iv_ = codec::ToBytes(settings->iv);
    configured_ = true;
}

IPromisePtr<> EncryptedPreferences::Init() {
    // Later calls share the first promise, so a missing configuration is logged once.
    if (initPromise_) return initPromise_;
    if (configured_) {
        initPromise_ = Promise<>::Resolved();
    } else {
        platform::Log::Error(kNotConfigured);
        initPromise_ = Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(kNotConfigured));
    }
    return initPromise_;
}

void EncryptedPreferences::RequireSettings() const {
    if (!configured_) throw platform::InvalidOperationException(kNotConfigured);
}

std::optional<std::string> EncryptedPreferences::GetValue(const std::string& key) {
    RequireSettings();
    if (!Prefs::HasKey(key)) return std::nullopt;
    codec::Bytes cipher = codec::Base64Decode(Prefs::GetString(key));
    codec::Bytes plain = codec::AesCbcDecrypt(cipher, key_, iv_, codec::CipherPadding::None);
    std::string text = codec::SanitizeUtf8(codec::ToString(plain));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

void EncryptedPreferences::SetValue(const std::string& key, const std::string& value) {
    RequireSettings();
    codec::Bytes plain = codec::ToBytes(value);
    // Rounds up to whole 16-byte blocks, as CBC without padding needs: 5 bytes become 16, 17
    // become 32, and 0 or 16 stay as they are.
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    codec::Bytes cipher = codec::AesCbcEncrypt(plain, key_, iv_, codec::CipherPadding::None);
    Prefs::SetString(key, codec::Base64Encode(cipher));
}

// Key names are stored as given, so this needs no settings.
bool EncryptedPreferences::Exists(const std::string& key) { return Prefs::HasKey(key); }

void EncryptedPreferences::Save() { Prefs::Save(); }

void EncryptedPreferences::Delete(const std::string& key) { Prefs::DeleteKey(key); }

}  // namespace vantor::core
