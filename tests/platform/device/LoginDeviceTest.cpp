// What the backend login asks of the device on a desktop: no advertising id (with its error text),
// a random device id kept in the data folder, no install referrer, no phone packages.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/device/IDeviceIdentity.h"
#include "platform/device/InstallReferrer.h"
#include "platform/device/InstalledApps.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace platform::device;

TEST(LoginDevice, TheDesktopHasNoAdvertisingIdAndKeepsARandomDeviceId) {
    testsupport::TempFolder folder{"login-device"};
    std::string first;
    {
        DesktopDeviceIdentity identity(folder.path());
        std::optional<AdvertisingIdResult> answer;
        identity.RequestAdvertisingId([&](const AdvertisingIdResult& r) { answer = r; });
        // The answer must arrive within the call. ASSERT stops the test here, because the next
        // lines read the optional.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->id, "");
        EXPECT_EQ(answer->error, "advertising id not available on this platform");
        first = identity.DeviceId();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_FALSE(identity.DeviceModel().empty());
        EXPECT_FALSE(identity.OsText().empty());
    }
    std::ifstream machine("/etc/machine-id");
    // A machine id is also 32 hex digits, so length alone would not show that the device id is
    // independent of it. Without the file this stays empty and the comparison says nothing more.
    std::string machineId;
    if (machine) std::getline(machine, machineId);
    EXPECT_NE(first, machineId);
    EXPECT_EQ(DesktopDeviceIdentity(folder.path()).DeviceId(), first);  // kept for the next start
    testsupport::TempFolder other{"login-device-other"};
    // A second empty folder gives a different id, so the id belongs to the folder and not to the
    // computer.
    EXPECT_NE(DesktopDeviceIdentity(other.path()).DeviceId(), first);
}

TEST(LoginDevice, BlankAdvertisingIds) {
    // An id is blank when it is empty or made up of zeros and dashes only. One other character is
    // enough to make it real, as the final 1 below shows.
    for (const char* id : {"", "00000000-0000-0000-0000-000000000000", "0000", "--"})
        EXPECT_TRUE(IsBlankAdvertisingId(id)) << id;
    for (const char* id : {"AD-1", "00000000-0000-0000-0000-000000000001"})
        EXPECT_FALSE(IsBlankAdvertisingId(id)) << id;
}

TEST(LoginDevice, TheDesktopReferrerServiceAndPackages) {
    std::optional<InstallReferrerInfo> info;
    DesktopInstallReferrerService none;
    none.Fetch([&](const InstallReferrerInfo& i) { info = i; });
    ASSERT_TRUE(info);
    EXPECT_EQ(info->error, "install referrer not available");
    EXPECT_TRUE(info->referrer.empty());

    DesktopInstallReferrerService configured("utm_source=x");
    configured.Fetch([&](const InstallReferrerInfo& i) { info = i; });
    // info still holds the first answer until the callback replaces it, so checking the text and
    // the cleared error together shows that a new answer arrived.
    EXPECT_EQ(info->referrer, "utm_source=x");
    EXPECT_TRUE(info->error.empty());

    // No query is installed in this test, so the default one answers.
    EXPECT_FALSE(InstalledApps::IsAppInstalled("com.partner.client"));
}

}  // namespace
