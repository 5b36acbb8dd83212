/*
 * Checks the desktop device services: opening URLs, starting programs, locating the data folder,
 * keeping ids, reading the language, and the clipboard, version and installed-app queries. Most
 * are static classes with state shared by the whole process, so tests swap in a launcher, source,
 * backend, query or folder and TearDown puts the defaults back. The swapped-in parts record what
 * they are asked, and a log capture shows what was reported. Environment variables come through a
 * lookup function, so the cases leave the real environment alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/device/ApplicationInfo.h"
#include "platform/device/Clipboard.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceIdentity.h"
#include "platform/device/InstalledApps.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/device/SystemLanguage.h"
#include "platform/device/UrlOpener.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using namespace platform::device;
using platform::LogLevel;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so no replacement leaks into the next test. Several of them
    // are lambdas that hold references to locals of the test body, which are gone once it returns.
    void TearDown() override {
        UrlOpener::SetLauncher(nullptr);
        DataFolder::ClearOverride();
        Device::Reset();
        Device::SetAdvertisingIdSource(nullptr);
        Clipboard::SetBackend(nullptr);
        ApplicationInfo::Reset();
        InstalledApps::SetQuery(nullptr);
    }
    // Reads raw bytes, so comparisons are exact. A file that cannot be opened reads as an empty
    // string.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    testsupport::TempFolder temp{"device-test"};
    // Initialised from temp, so it must stay declared after it: members are built in order of
    // declaration.
    const fs::path dir = temp.path();
};

// The map is captured by value, so the lookup outlives the argument it was made from. An unset
// name answers with an empty string, just like a name set to nothing, so code under test cannot
// tell the two apart.
EnvironmentLookup Env(std::map<std::string, std::string> values) {
    return [values](std::string_view name) {
        auto it = values.find(std::string(name));
        return it == values.end() ? std::string() : it->second;
    };
}

bool IsHexId(const std::string& id) {
    // The length has to be checked as well, because an empty string also has no character outside
    // the set.
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- URLs

TEST_F(DeviceTest, OnlyHttpAndHttpsUrlsAreOpenedEachAsOneArgument) {
    std::vector<std::vector<std::string>> calls;
    // Starts nothing and reports success, so in the cases below the result of OpenURL depends on
    // the URL check alone.
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        calls.push_back(argv);
        return true;
    });
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/user?id=a%2Bb%3D&titleId=1&platform=android", true},
        {"HTTPS://Example.com/", true},
        {"https://example.com/?q=$(touch${IFS}pwned);`id`|x&y>z'\"", true},  // opened, but as one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://example.com/ ;rm -rf ~", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\t", false},
        {"https://exa\nmple.com/", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"http:/example.com", false},
        {"https:example.com", false},
        {"-https://example.com", false},
        {"example.com", false},
        {"http:///example.com", false},
        {"https://@/", false},
        {"https://user@", false},
        {"https://[::1]:8080/x", true},
        {"https://exa mple.com/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        calls.clear();
        // A new capture for each case keeps the counts below per URL.
        platform::ScopedLogCapture log;
        EXPECT_EQ(UrlOpener::OpenURL(c.url), c.opened);
        if (c.opened) {
            ASSERT_EQ(calls.size(), 1u);
            // The URL is passed on as written: the upper-case scheme is accepted but not
            // rewritten.
            EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_EQ(log->Count(LogLevel::Error), 0u);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(log->Count(LogLevel::Error), 1u);
            // A refused URL may hold a newline, but its message must stay on one line of the log.
            for (const auto& m : log->Messages()) EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        }
    }
}

TEST_F(DeviceTest, UrlLogsNameOnlySchemeAndHost) {
    UrlOpener::SetLauncher([](const std::vector<std::string>&) { return true; });
    platform::ScopedLogCapture log;
    ASSERT_TRUE(UrlOpener::OpenURL("https://user:pw@example.com:8443/path/page?token=abc#frag"));
    // User info, path, query and fragment are dropped, while the port stays as part of the host.
    ASSERT_EQ(log->Messages(LogLevel::Info), std::vector<std::string>{"Opening URL https://example.com:8443"});
    EXPECT_FALSE(UrlOpener::OpenURL("https://example.com/p?token=abc def"));
    EXPECT_FALSE(UrlOpener::OpenURL("javascript:steal('token=abc')"));
    // Refused URLs are held to the same rule. One fails on its space and one on its scheme, and
    // neither error may quote the token.
    for (const auto& message : log->Messages()) {
        EXPECT_EQ(message.find("token"), std::string::npos) << message;
        EXPECT_EQ(message.find("pw"), std::string::npos) << message;
    }
    // A launcher that cannot start reports false.
    UrlOpener::SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(UrlOpener::OpenURL("https://example.com"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Cannot open URL https://example.com"));
}

TEST_F(DeviceTest, SpawnedProgramsGetEachArgumentWholeWithoutAShell) {
    fs::path script = dir / "record-args";
    {
        // The inner block closes the stream before the script is started. Until then the text may
        // still sit in the buffer, and Linux can refuse to execute a file that is open for
        // writing.
        std::ofstream out(script);
        // The script writes its argument count and its second argument to the file named by the
        // first, so the output shows both how many arguments arrived and what the payload looked
        // like.
        out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$2\" > \"$1\"\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    // A shell would split this at the spaces and the semicolon and run touch, so a file named
    // pwned would give it away.
    const std::string payload = "https://example.com/?q=a b;touch " + (dir / "pwned").string() + " $(id) `id` | x";
    pid_t pid = 0;
    ASSERT_TRUE(ProcessLauncher::Spawn({script.string(), (dir / "out").string(), payload}, pid));
    int status = 0;
    // Spawn hands back a pid without waiting for the program. Waiting here reaps the child and
    // makes sure the output file is complete before it is read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(dir / "out"), "2\n" + payload + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    // A program that cannot be started is reported by Spawn itself, not through the exit status of
    // a child. An empty argument list is refused too.
    EXPECT_FALSE(ProcessLauncher::Spawn({(dir / "no-such-program").string()}, pid));
    EXPECT_FALSE(ProcessLauncher::Spawn({}, pid));
}

// ---------------------------------------------------------------- data folder and ids

TEST_F(DeviceTest, DataFolderFollowsOverrideThenXdgThenHome) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and the path falls back to .local/share
    // under HOME. The application's own folder name is appended in both branches.
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/tessary"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/tessary"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/p"}}, "/home/p/.local/share/tessary"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/tessary"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataFolder::Resolve(Env(c.env)), fs::path(c.expected));
    // A given folder wins over the environment and is used as it stands, with no folder name
    // appended.
    EXPECT_EQ(DataFolder::Resolve(Env({{"XDG_DATA_HOME", "/xdg"}}), fs::path("/given")), fs::path("/given"));

    fs::path folder = dir / "nested" / "data";
    DataFolder::SetOverride(folder);
    EXPECT_EQ(DataFolder::Path(), folder);
    // Neither level existed before, so missing parents are created as well.
    EXPECT_TRUE(fs::is_directory(folder));

    // The temporary stream closes at the end of the statement. With a plain file where a parent
    // folder is needed, the folder cannot be created, and the error comes from Path, not from
    // SetOverride.
    std::ofstream(dir / "file") << "x";
    DataFolder::SetOverride(dir / "file" / "data");
    EXPECT_THROW(DataFolder::Path(), platform::IoException);
}

TEST_F(DeviceTest, DeviceIdIsStableOnOneDataFolderAndDiffersOnAnother) {
    std::string first, advertising;
    {
        // This object is gone before restart is built on the same folder, as after a restart of
        // the program, so equal ids must have been kept outside it.
        DeviceIdentity start(dir / "a");
        first = start.DeviceUniqueIdentifier();
        advertising = start.AdvertisingIdentifier();
        EXPECT_EQ(start.DeviceUniqueIdentifier(), first);
    }
    EXPECT_TRUE(IsHexId(first)) << first;
    EXPECT_TRUE(IsHexId(advertising)) << advertising;
    EXPECT_NE(first, advertising);
    DeviceIdentity restart(dir / "a");
    EXPECT_EQ(restart.DeviceUniqueIdentifier(), first);
    EXPECT_EQ(restart.AdvertisingIdentifier(), advertising);
    DeviceIdentity other(dir / "b");
    EXPECT_NE(other.DeviceUniqueIdentifier(), first);

    // Through the app-wide accessors on the --data-dir folder.
    DataFolder::SetOverride(dir / "a");
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), first);
    DataFolder::SetOverride(dir / "b");
    // The app-wide accessor must follow the new override and not go on answering with the id from
    // folder a.
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), other.DeviceUniqueIdentifier());
}

TEST_F(DeviceTest, ADamagedIdFileIsReplacedOnce) {
    fs::create_directories(dir);
    std::ofstream(dir / "device-id") << "not an id";
    platform::ScopedLogCapture log;
    // Each call uses a new temporary object, so the second one has to read what the first one
    // wrote. The warning count staying at 1 shows that the replacement was stored and is valid.
    std::string id = DeviceIdentity(dir).DeviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(id));
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_EQ(DeviceIdentity(dir).DeviceUniqueIdentifier(), id);
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    // The warning may report the damage but not the new id.
    for (const auto& m : log->Messages()) EXPECT_EQ(m.find(id), std::string::npos);
}

TEST_F(DeviceTest, AdvertisingIdAnswersWithTheKeptIdOrTheReplacedSource) {
    DataFolder::SetOverride(dir);
    std::vector<AdvertisingIdAnswer> answers;
    Device::RequestAdvertisingId([&](const AdvertisingIdAnswer& a) { answers.push_back(a); });
    // The default source answers before the request returns.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].identifier, Device::AdvertisingIdentifier());
    EXPECT_TRUE(answers[0].trackingEnabled);
    EXPECT_EQ(answers[0].error, "");

    Device::AdvertisingIdCallback held;
    // This source only stores the callback, which stands for a service that answers later. The
    // request then returns unanswered, and the answer, error text included, arrives when held is
    // called.
    Device::SetAdvertisingIdSource([&](Device::AdvertisingIdCallback cb) { held = std::move(cb); });
    Device::RequestAdvertisingId([&](const AdvertisingIdAnswer& a) { answers.push_back(a); });
    EXPECT_EQ(answers.size(), 1u);  // not answered yet
    held(AdvertisingIdAnswer{"", false, "no service"});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].error, "no service");
}

// ---------------------------------------------------------------- language

TEST_F(DeviceTest, SystemLanguageComesFromTheLocale) {
    struct Case {
        std::map<std::string, std::string> env;
        DeviceLanguage expected;
    };
    // The letter case of the language part is ignored, and so are an encoding after the dot and a
    // modifier after the @. For Chinese the script outranks the region: zh-Hant-CN is traditional
    // although zh_CN is simplified, and a bare zh stays plain Chinese. Empty entries in the
    // LANGUAGE list are skipped, so ":it_IT:en" gives Italian. C is a decision and not a gap:
    // LC_ALL=C gives Unknown even with LANG=es_ES.
    const std::vector<Case> cases = {
        {{{"LANG", "en_US.UTF-8"}}, DeviceLanguage::English},
        {{{"LANG", "de_DE.UTF-8@euro"}}, DeviceLanguage::German},
        {{{"LANG", "fr_CA"}}, DeviceLanguage::French},
        {{{"LANG", "es"}}, DeviceLanguage::Spanish},
        {{{"LANG", "ru_RU.KOI8-R"}}, DeviceLanguage::Russian},
        {{{"LANG", "pt_BR.UTF-8"}}, DeviceLanguage::Portuguese},
        {{{"LANG", "nb_NO.UTF-8"}}, DeviceLanguage::Norwegian},
        {{{"LANG", "sr_RS@latin"}}, DeviceLanguage::SerboCroatian},
        {{{"LANG", "he_IL"}}, DeviceLanguage::Hebrew},
        {{{"LANG", "uk_UA"}}, DeviceLanguage::Ukrainian},
        {{{"LANG", "zh_CN.UTF-8"}}, DeviceLanguage::ChineseSimplified},
        {{{"LANG", "zh_SG"}}, DeviceLanguage::ChineseSimplified},
        {{{"LANG", "zh_TW.Big5"}}, DeviceLanguage::ChineseTraditional},
        {{{"LANG", "zh_HK"}}, DeviceLanguage::ChineseTraditional},
        {{{"LANG", "zh-Hant-CN"}}, DeviceLanguage::ChineseTraditional},
        {{{"LANG", "zh"}}, DeviceLanguage::Chinese},
        {{{"LANG", "EN_gb"}}, DeviceLanguage::English},
        {{{"LANG", "C"}}, DeviceLanguage::Unknown},
        {{{"LANG", "C.UTF-8"}}, DeviceLanguage::Unknown},
        {{{"LANG", "POSIX"}}, DeviceLanguage::Unknown},
        {{{"LANG", "xx_YY"}}, DeviceLanguage::Unknown},
        {{}, DeviceLanguage::Unknown},
        // Precedence: LANGUAGE, LC_ALL, LC_MESSAGES, LANG; the first non-empty one decides.
        {{{"LANGUAGE", "fr:en"}, {"LC_ALL", "de_DE"}, {"LANG", "es_ES"}}, DeviceLanguage::French},
        {{{"LANGUAGE", ":it_IT:en"}, {"LANG", "es_ES"}}, DeviceLanguage::Italian},
        {{{"LANGUAGE", ""}, {"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fi_FI"}, {"LANG", "es_ES"}},
         DeviceLanguage::German},
        {{{"LC_MESSAGES", "fi_FI"}, {"LANG", "es_ES"}}, DeviceLanguage::Finnish},
        {{{"LC_ALL", "C"}, {"LANG", "es_ES"}}, DeviceLanguage::Unknown},
    };
    for (const Case& c : cases) {
        // An empty map has no first element to read, hence the check. The map is sorted by name,
        // so the label shows LANG whenever it is set, even if another variable decides.
        SCOPED_TRACE(c.env.empty() ? std::string("(nothing)") : c.env.begin()->second);
        EXPECT_EQ(SystemLanguage::FromEnvironment(Env(c.env)), c.expected);
    }
    SystemLanguage::SetOverride(DeviceLanguage::Japanese);
    EXPECT_EQ(SystemLanguage::Current(), DeviceLanguage::Japanese);
    // TearDown does not clear this override, so it has to be undone here.
    SystemLanguage::SetOverride(std::nullopt);
}

TEST_F(DeviceTest, LanguageNamesAreTheEnumerationsNames) {
    // The numbers are pinned, so inserting a language in the middle of the enumeration fails here.
    EXPECT_EQ(static_cast<int>(DeviceLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Unknown), 42);
    EXPECT_EQ(platform::ToText(DeviceLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(platform::ToText(DeviceLanguage::ChineseTraditional), "ChineseTraditional");
    // The round trip needs values without gaps from 0 up to the count, each with a name of its
    // own; two languages sharing a name could not both come back.
    for (int i = 0; i < DeviceLanguageCount; ++i) {
        auto language = static_cast<DeviceLanguage>(i);
        EXPECT_EQ(ParseDeviceLanguage(EnumName(language)), language);
    }
    // A value past the last one gets an empty name instead of an exception.
    EXPECT_EQ(EnumName(static_cast<DeviceLanguage>(43)), "");
    // Parsing is exact: letter case counts and blanks are not trimmed.
    EXPECT_EQ(ParseDeviceLanguage("english"), std::nullopt);
    EXPECT_EQ(ParseDeviceLanguage(" English"), std::nullopt);
}

// ---------------------------------------------------------------- small services

TEST_F(DeviceTest, ClipboardApplicationInfoAndInstalledApps) {
    // The escaped bytes are one four-byte UTF-8 character, which must come back unbroken.
    Clipboard::SetText("copied \xF0\x9F\x98\x80");
    EXPECT_EQ(Clipboard::GetText(), "copied \xF0\x9F\x98\x80");
    struct Recording : IClipboard {
        std::string text = "from the desktop";
        // The prefix shows that the text went through this backend and was not just remembered by
        // Clipboard.
        void SetText(const std::string& t) override { text = "set:" + t; }
        std::string GetText() override { return text; }
    };
    auto recording = std::make_shared<Recording>();
    Clipboard::SetBackend(recording);
    EXPECT_EQ(Clipboard::GetText(), "from the desktop");
    Clipboard::SetText("x");
    EXPECT_EQ(recording->text, "set:x");
    Clipboard::SetBackend(nullptr);
    // Going back to the default does not bring back the text copied at the start.
    EXPECT_EQ(Clipboard::GetText(), "");

    EXPECT_EQ(ApplicationInfo::Identifier(), "com.tessary.game");
    EXPECT_EQ(ApplicationInfo::Version(), "1.0");
    ApplicationInfo::SetVersion("2.3.1");
    EXPECT_EQ(ApplicationInfo::Version(), "2.3.1");
    EXPECT_EQ(ApplicationInfo::PlatformName(), "Linux");
}

TEST_F(DeviceTest, InstalledAppsAsksTheQueryWithTheWholeIdAndTheDesktopKnowsNoPackages) {
    std::vector<std::string> asked;
    InstalledApps::SetQuery([&](std::string_view id) {
        // The id arrives as a view, so it is copied into a string to outlast the call.
        asked.emplace_back(id);
        return id == "com.partner.client";
    });
    EXPECT_TRUE(InstalledApps::IsAppInstalled("com.partner.client"));
    // A shorter id that is only a prefix of an installed one does not match.
    EXPECT_FALSE(InstalledApps::IsAppInstalled("com.partner"));
    EXPECT_EQ(asked, (std::vector<std::string>{"com.partner.client", "com.partner"}));
    InstalledApps::SetQuery(nullptr);
    EXPECT_FALSE(InstalledApps::IsAppInstalled("com.partner.client"));
    // Still two entries: the removed query was not asked again.
    EXPECT_EQ(asked.size(), 2u);
}
