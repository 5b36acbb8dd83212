#pragma once
// What the app knows of the platform it runs on, and how it opens a web address.
//
//   SettingsPlatformInfo  from the rate-us settings: the application identifier, and Android when
//                         `simulateAndroid` is set (so the store path runs on a desktop)
//   XdgUrlOpener          starts the desktop's opener (xdg-open) with posix_spawnp and an argument
//                         vector: no shell sees the address; only http and https addresses
//   StoreDetailsUrl       "https://" + host + "/store/apps/details?id=" + the percent-encoded id
#include <functional>
#include <string>
#include <string_view>

namespace qorvane::rateus {

enum class RuntimePlatform { Android, IPhone, Desktop };

class IPlatformInfo {
public:
    virtual ~IPlatformInfo() = default;
    virtual RuntimePlatform Platform() const = 0;
    virtual std::string ApplicationIdentifier() const = 0;
};

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the address was not handed to an opener (the reason is logged).
    virtual bool Open(const std::string& url) = 0;
};

class SettingsPlatformInfo : public IPlatformInfo {
public:
    SettingsPlatformInfo(std::string applicationIdentifier, bool simulateAndroid)
        : identifier(std::move(applicationIdentifier)), android(simulateAndroid) {}
    RuntimePlatform Platform() const override { return android ? RuntimePlatform::Android : RuntimePlatform::Desktop; }
    std::string ApplicationIdentifier() const override { return identifier; }

private:
    std::string identifier;
    bool android;
};

class XdgUrlOpener : public IUrlOpener {
public:
    // The program started with the address as its one argument (found on PATH).
    explicit XdgUrlOpener(std::string openerProgram = "xdg-open") : program(std::move(openerProgram)) {}
    bool Open(const std::string& url) override;

private:
    std::string program;
};

// RFC 3986: unreserved characters stay, every other byte becomes %XX (upper-case hex).
std::string PercentEncode(std::string_view text);
std::string StoreDetailsUrl(const std::string& host, const std::string& applicationIdentifier);

}  // namespace qorvane::rateus
