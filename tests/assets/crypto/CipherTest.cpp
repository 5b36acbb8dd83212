// The cipher utilities against OpenSSL used directly, with key material from a settings file.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/crypto/CipherSettings.h"
#include "assets/crypto/EncryptedPreferences.h"
#include "assets/crypto/SecurityUtil.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/TempFolder.h"

using namespace vantor::core;
using platform::LogLevel;

namespace {

// Test key material only: written into a temporary settings file by the fixture.
constexpr const char* kPassword = "p4ss-w0rd-16char";
// The settings file carries the Base64 form, while the reference chain uses the 13 decoded bytes.
// Both must be changed together.
constexpr const char* kSaltBase64 = "c2FsdC0xMy1ieXRlcw==";  // "salt-13-bytes"
// The preferences take their salt and IV as plain text, unlike the Base64 salt above.
constexpr const char* kPrefsPassword = "prefs-password-17";
constexpr const char* kPrefsSalt = "prefs-salt-16chr";
// AES works on 16-byte blocks, so the IV must be exactly 16 bytes long.
constexpr const char* kPrefsIv = "prefs-iv-16-char";

// Reference implementation of the two cipher chains, straight on OpenSSL.
std::string ReferenceCipher(const EVP_CIPHER* cipher, const std::string& key, const std::string& iv,
                            const std::string& plain, bool pad) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    // With padding off, the input must already be a multiple of 16 bytes, or the final step
    // produces nothing.
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    // Padding can add up to one block of 16 bytes, so 32 spare bytes are more than enough.
    std::string out(plain.size() + 32, '\0');
    int n = 0, m = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    // Update and final each report what they wrote. "player-0" is 16 bytes in UTF-16, so with
    // padding n is 16 and m is 16, and the result has 32 bytes.
    out.resize(static_cast<size_t>(n + m));
    return out;
}

// Derives key bytes with HMAC-SHA1 and 1000 rounds. Changing either makes the reference disagree
// with the stored and encrypted texts it is compared to.
std::string Pbkdf2(const std::string& password, const std::string& salt, int length) {
    std::string out(static_cast<size_t>(length), '\0');
    PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 1000,
                           length, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string Base64(const std::string& bytes) {
    // Every started group of three bytes becomes four characters, and EVP_EncodeBlock also writes
    // a terminating zero. For 16 bytes the buffer is 4 * 6 + 1 = 25, cut to 24 afterwards.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Holds for ASCII alone, where the high byte of each UTF-16 unit is zero.
std::string AsciiUtf16Le(const std::string& text) {
    std::string out;
    // The braces build a two-character string; with parentheses the first value would be taken as
    // a repeat count.
    for (char c : text) out += std::string{c, '\0'};
    return out;
}

// Gives the text SecurityUtil::Encrypt should produce: UTF-16LE, AES-256-CBC with padding, Base64,
// then URL escapes.
std::string ReferenceEncrypt(const std::string& asciiText) {
    // One derivation supplies both values: bytes 0 to 31 are the key and bytes 32 to 47 the IV.
    std::string derived = Pbkdf2(kPassword, "salt-13-bytes", 48);
    std::string base64 = Base64(ReferenceCipher(EVP_aes_256_cbc(), derived.substr(0, 32), derived.substr(32, 16),
                                                AsciiUtf16Le(asciiText), true));
    std::string url;
    // Of the Base64 characters, just these three need escaping. The hex digits are upper case
    // because the texts are compared exactly.
    for (char c : base64) url += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
    return url;
}

// Each test gets a fresh settings file and preferences folder, with SecurityUtil configured from
// that file.
class Cipher : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSettings(std::string(R"({"securityUtil":{"cipherPassword":")") + kPassword + R"(","cipherSalt":")" +
                      kSaltBase64 + R"("},"encryptedPreferences":{"password":")" + kPrefsPassword +
                      R"(","salt":")" + kPrefsSalt + R"(","iv":")" + kPrefsIv + R"("}})");
        settings = CipherSettings::Load(settingsFile());
        // Stops the setup before a missing section is dereferenced or handed on.
        ASSERT_TRUE(settings && settings->securityUtil && settings->encryptedPreferences);
        SecurityUtil::Configure(settings->securityUtil);
    }
    // The key material is static state in SecurityUtil, so it is taken out again before another
    // test runs.
    void TearDown() override { SecurityUtil::Configure(std::nullopt); }
    std::filesystem::path settingsFile() const { return folder / "cipher.json"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    void WriteSettings(const std::string& text) { std::ofstream(settingsFile(), std::ios::binary) << text; }

    testsupport::TempPrefs tempPrefs{"cipher-test"};
    // Refers into tempPrefs and so must be declared after it, since members are initialized in
    // declaration order.
    const std::filesystem::path& folder = tempPrefs.folder();
    std::optional<CipherSettings> settings;
    platform::ScopedLogCapture log;
};

}  // namespace

TEST_F(Cipher, SecurityUtilMatchesTheReferenceChainAndRoundTrips) {
    // Find texts whose cipher text holds each of the escaped characters.
    bool sawPlus = false, sawSlash = false;
    // Whether a cipher text contains '+' or '/' depends on the input, so numbered texts are tried
    // until both escapes have appeared, at most 200 of them.
    for (int i = 0; i < 200 && !(sawPlus && sawSlash); ++i) {
        std::string text = "player-" + std::to_string(i);
        std::string cipher = SecurityUtil::Encrypt(text);
        EXPECT_EQ(cipher, ReferenceEncrypt(text));
        EXPECT_EQ(SecurityUtil::Encrypt(text), cipher);  // deterministic
        EXPECT_EQ(SecurityUtil::Decrypt(cipher), text);
        if (cipher.find("%2B") != std::string::npos) {
            sawPlus = true;
            // A '+' that a URL decoder turned into a blank still deciphers.
            std::string blanks = cipher;
            // Each pass replaces one escape, and the replacement contains none, so the loop ends.
            // The same holds for the '+' variant below.
            for (size_t at; (at = blanks.find("%2B")) != std::string::npos;) blanks.replace(at, 3, " ");
            EXPECT_EQ(SecurityUtil::Decrypt(blanks), text);
            std::string plus = cipher;
            for (size_t at; (at = plus.find("%2B")) != std::string::npos;) plus.replace(at, 3, "+");
            EXPECT_EQ(SecurityUtil::Decrypt(plus), text);
        }
        if (cipher.find("%2F") != std::string::npos) sawSlash = true;
    }
    // Without this the blank and plus variants could be skipped and the test would still pass.
    EXPECT_TRUE(sawPlus && sawSlash);

    // Covers no text at all, characters of two, three and four UTF-8 bytes (the last needs a
    // surrogate pair in UTF-16), and a text spanning many blocks.
    for (std::string text : {std::string(""), std::string("\xC3\xA4\xE2\x82\xAC \xF0\x9F\x98\x80"), std::string(1000, 'z')})
        EXPECT_EQ(SecurityUtil::Decrypt(SecurityUtil::Encrypt(text)), text);
}

TEST_F(Cipher, SecurityUtilFailures) {
    // The inputs fail at different depths: the first is not Base64, the second holds no block, and
    // the third decodes to one full 16-byte block that still is no valid message. All must surface
    // as Format.
    for (const char* bad : {"@@not base64@@", "", "AAAAAAAAAAAAAAAAAAAAAA%3D%3D"}) {
        SCOPED_TRACE(bad);
        try {
            SecurityUtil::Decrypt(bad);
            FAIL() << "expected a failure";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Kind(), platform::ErrorKind::Format);
        }
    }
    // Other key material: the padding check fails.
    std::string cipher = SecurityUtil::Encrypt("hello");
    SecurityUtil::Configure(SecurityKeyMaterial{"another-password", "another-salt!"});
    EXPECT_THROW(SecurityUtil::Decrypt(cipher), platform::Exception);

    // No key material: refused, nothing leaks into the log.
    SecurityUtil::Configure(std::nullopt);
    EXPECT_FALSE(SecurityUtil::IsConfigured());
    try {
        SecurityUtil::Encrypt("hello");
        FAIL() << "expected a failure";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Kind(), platform::ErrorKind::InvalidOperation);
    }
    // Decrypting without a key is reported as InvalidOperation, not Format, so a caller can tell
    // missing setup from a damaged text.
    EXPECT_THROW(SecurityUtil::Decrypt(cipher), platform::InvalidOperationException);
}

// The two arguments are hashed as one joined text: "a" with "bc" gives the well-known MD5 of
// "abc", and "ab" with "c" gives the same, so the position of the split does not matter.
TEST_F(Cipher, SaltedMd5) {
    EXPECT_EQ(SecurityUtil::EncryptMD5("", ""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(SecurityUtil::EncryptMD5("a", "bc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(SecurityUtil::EncryptMD5("ab", "c"), SecurityUtil::EncryptMD5("a", "bc"));
}

TEST_F(Cipher, EncryptedPreferencesStoreZeroFilledAes128) {
    EncryptedPreferences prefs(settings->encryptedPreferences);
    EXPECT_EQ(prefs.Init()->CurrentState(), PromiseState::Resolved);
    // This chain derives 16 bytes for the AES-128 key and nothing more; the IV is taken from the
    // settings as it stands.
    std::string key = Pbkdf2(kPrefsPassword, kPrefsSalt, 16);

    struct Case {
        std::string value;
        size_t base64Length;
    };
    // The value is filled with zeros to whole blocks, then written as Base64. Five bytes become 16
    // and so 24 characters, 16 stay 16 with no extra block, 17 become 32 and so 44 characters, and
    // an empty value stays empty. The last value has seven UTF-8 bytes; its literal is split so
    // that the "e" is not read as part of the hex escape.
    const Case cases[] = {{"", 0}, {"short", 24}, {std::string(16, 'x'), 24}, {std::string(17, 'y'), 44},
                          {"gr\xC3\xBC\xC3\x9F" "e", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        prefs.SetValue("secret", c.value);
        std::string stored = platform::prefs::Prefs::GetString("secret");
        EXPECT_EQ(stored.size(), c.base64Length);
        std::string padded = c.value;
        // Rounds up to a multiple of 16: 17 gives 32 / 16 * 16 = 32, 16 gives 31 / 16 * 16 = 16,
        // and 0 stays 0.
        padded.resize((padded.size() + 15) / 16 * 16, '\0');
        // The fill was done by hand above, so the cipher's own padding is switched off.
        EXPECT_EQ(stored, Base64(ReferenceCipher(EVP_aes_128_cbc(), key, kPrefsIv, padded, false)));
        EXPECT_EQ(prefs.GetValue("secret"), c.value);
    }

    // Trailing U+0000 in the value itself goes with the zero fill.
    prefs.SetValue("nul", std::string("abc\0\0", 5));
    EXPECT_EQ(prefs.GetValue("nul"), "abc");

    EXPECT_EQ(prefs.GetValue("missing"), std::nullopt);
    EXPECT_FALSE(prefs.Exists("missing"));
    EXPECT_TRUE(prefs.Exists("secret"));
    // Written out first so that the file on disk can be inspected.
    prefs.Save();
    std::ifstream in(folder / "prefs.json");
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The key name is stored readably and the value is not. The searched text is the last case of
    // the loop, which is what "secret" holds now.
    EXPECT_NE(file.find("\"secret\""), std::string::npos);
    EXPECT_EQ(file.find("gr\xC3\xBC\xC3\x9F" "e"), std::string::npos);
    prefs.Delete("secret");
    EXPECT_FALSE(prefs.Exists("secret"));

    // Damaged stored texts fail; other settings give unreadable text without failing.
    platform::prefs::Prefs::SetString("bad", "!!!");
    EXPECT_THROW(prefs.GetValue("bad"), platform::FormatException);
    // Valid Base64, but its ten bytes do not fill a cipher block, so it fails at a later step than
    // "!!!".
    platform::prefs::Prefs::SetString("bad", Base64("0123456789"));
    EXPECT_THROW(prefs.GetValue("bad"), platform::FormatException);
    prefs.SetValue("value", "readable text");
    // Just the password differs. With zero fill there is no padding to check, so a wrong key
    // yields some text instead of an exception.
    EncryptedPreferences other(EncryptedPreferencesSettings{"other-password-17", kPrefsSalt, kPrefsIv});
    std::optional<std::string> garbled = other.GetValue("value");
    ASSERT_TRUE(garbled);
    EXPECT_NE(*garbled, "readable text");
}

// Checks the switched-off state first, then how Load treats missing, unreadable and partly wrong
// files.
TEST_F(Cipher, MissingOrBrokenSettingsTurnTheFeaturesOffWithoutLeakingValues) {
    EncryptedPreferences off(std::nullopt);
    auto init = off.Init();
    EXPECT_EQ(init->CurrentState(), PromiseState::Rejected);
    // A repeated Init returns the same rejected promise. Reading and writing throw, while Exists
    // simply answers false.
    EXPECT_EQ(off.Init(), init);
    EXPECT_THROW(off.SetValue("k", "v"), platform::InvalidOperationException);
    EXPECT_THROW(off.GetValue("k"), platform::InvalidOperationException);
    EXPECT_FALSE(off.Exists("k"));

    log->Clear();
    EXPECT_FALSE(CipherSettings::Load(folder / "absent.json"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "absent.json"));

    // `loads` is about the file as a whole and the other two flags about its sections, because a
    // bad section is dropped without failing the load.
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        bool securityUtil;
        bool encryptedPreferences;
    };
    // Broken JSON gives no settings at all, whereas a salt that is not Base64 or an IV of 15 bytes
    // leaves settings with that section absent. The last case shows that one valid section works
    // without the other.
    const Case cases[] = {
        {"not JSON", "{ password", false, false, false},
        {"empty object", "{}", true, false, false},
        {"salt not Base64", R"({"securityUtil":{"cipherPassword":"secret-value-123","cipherSalt":"@@"}})", true, false, false},
        {"iv of 15 bytes",
         R"({"encryptedPreferences":{"password":"secret-value-123","salt":"s","iv":"123456789012345"}})", true, false,
         false},
        {"only the prefs section", R"({"encryptedPreferences":{"password":"secret-value-123","salt":"s","iv":"1234567890123456"}})",
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case ties the messages checked below to this case's Load.
        log->Clear();
        WriteSettings(c.text);
        auto loaded = CipherSettings::Load(settingsFile());
        EXPECT_EQ(loaded.has_value(), c.loads);
        if (loaded) {
            EXPECT_EQ(loaded->securityUtil.has_value(), c.securityUtil);
            EXPECT_EQ(loaded->encryptedPreferences.has_value(), c.encryptedPreferences);
        }
        // Most of the texts use this password, so a message that quoted the file's content would
        // be caught here.
        for (const auto& m : log->Messages()) EXPECT_EQ(m.find("secret-value-123"), std::string::npos) << m;
    }
}
