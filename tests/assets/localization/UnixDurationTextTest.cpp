/*
 * Checks that ToDurationString writes a duration as a count of its largest whole unit, with the
 * unit text taken from the manager in its current language. Without a manager the bare unit key is
 * returned.
 */
#include <gtest/gtest.h>

#include "assets/localization/UnixDurationText.h"
#include "kernel/app/App.h"
#include "tests/assets/localization/LocalizationTestSupport.h"

using namespace loctest;
using vantor::core::UnixDuration;

namespace {

class UnixDurationTextTest : public LocalizationFixture {};

TEST_F(UnixDurationTextTest, SpeaksTheLargestWholeUnitInTheCurrentLanguage) {
    auto manager = NewManager({Sheet("Time", {"KEY\tEnglish\tGerman", "#days\t{0} days\t{0} Tage",
                                             "#hours\t{0} hours\t{0} Stunden", "#minutes\t{0} minutes\t{0} Minuten",
                                             "#seconds\t{0} seconds\t{0} Sekunden"})});
    manager->GetInitPromise();
    // The remainder is dropped: 90000 seconds are 25 hours and read as 1 day. The four-part value
    // runs from seconds up to days, so it is 5 + 120 + 3600 = 3725 seconds, or 1 whole hour.
    const std::pair<int64_t, const char*> cases[] = {
        {59, "59 seconds"}, {60, "1 minutes"}, {3600, "1 hours"}, {90000, "1 days"}, {0, "0 seconds"},
        {UnixDuration(5, 2, 1, 0).seconds, "1 hours"},
    };
    for (auto& [seconds, text] : cases) EXPECT_EQ(ToDurationString(UnixDuration(seconds), manager.get()), text) << seconds;
    manager->SetLanguage(DeviceLanguage::German);
    EXPECT_EQ(ToDurationString(UnixDuration(172800), manager.get()), "2 Tage");
}

TEST_F(UnixDurationTextTest, WithoutALocalizationModuleTheKeyStandsForTheText) {
    // The expectations below hold only without an app core, so one that is already running stops
    // the test here.
    ASSERT_EQ(vantor::core::App::Core(), nullptr);
    EXPECT_EQ(ToDurationString(UnixDuration(59)), "#seconds");
    EXPECT_EQ(ToDurationString(UnixDuration(7200), nullptr), "#hours");
}

}  // namespace
