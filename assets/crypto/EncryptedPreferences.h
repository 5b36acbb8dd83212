#pragma once
// ISecurePrefs over the process's preference store:
//   SetValue: UTF-8 bytes, zero-filled to a multiple of 16 (no block added when already one), AES-128-CBC
//   with no padding, key = 16 bytes of PBKDF2-HMAC-SHA1 (1000 iterations) over the password and the
//   salt text, IV = the IV text's bytes; stored as Base64.
//   GetValue: the reverse, then every trailing U+0000 (the zero fill) is stripped.
// Values stored with one set of settings read back only with the same settings; with others they
// decipher to unreadable text without an error.
//
// The settings come from CipherSettings. Without them the module's init rejects and GetValue and
// SetValue throw platform::InvalidOperationException; Exists, Save and Delete still work.
//
// Module wiring: a plain module with no config; it depends on the sound module (ISoundManager).
#include <memory>
#include <optional>
#include <string>

#include "assets/crypto/CipherSettings.h"
#include "assets/crypto/ISecurePrefs.h"
#include "kernel/promises/IPromise.h"
#include "platform/codec/Bytes.h"

namespace vantor::core {

class EncryptedPreferences : public ISecurePrefs {
public:
    explicit EncryptedPreferences(const std::optional<EncryptedPreferencesSettings>& settings);

    // Resolved at once with settings; rejected (and logged) without them. Idempotent.
    IPromisePtr<> Init();

    // Throws platform::FormatException when the stored text is not Base64 or its bytes are not a
    // multiple of 16.
    std::optional<std::string> GetValue(const std::string& key) override;
    void SetValue(const std::string& key, const std::string& value) override;
    bool Exists(const std::string& key) override;
    void Save() override;
    void Delete(const std::string& key) override;

private:
    void RequireSettings() const;

    bool configured_ = false;
    platform::codec::Bytes key_;
    platform::codec::Bytes iv_;
    IPromisePtr<> initPromise_;
};

}  // namespace vantor::core
