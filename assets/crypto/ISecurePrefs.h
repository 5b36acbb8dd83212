#pragma once
// A key-value store whose values are enciphered before they reach the preference store.
#include <optional>
#include <string>

namespace vantor::core {

class ISecurePrefs {
public:
    virtual ~ISecurePrefs() = default;
    // The stored value deciphered; nothing when the key is not in the store.
    virtual std::optional<std::string> GetValue(const std::string& key) = 0;
    // Stores the enciphered value under key (not flushed).
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    virtual bool Exists(const std::string& key) = 0;
    // Flushes the preference store to disk.
    virtual void Save() = 0;
    virtual void Delete(const std::string& key) = 0;
};

}  // namespace vantor::core
