/*
 * Decides whether a badge is due from a press time kept as text in the preference store. Start
 * reads the text, turns it into Unix seconds through ParseTime and compares its age with the
 * allowed hours. OnClick writes the current time back with FormatTime, whose output ParseTime
 * accepts. The date helpers do their own calendar arithmetic, so the local time zone plays no
 * part.
 */
#include "ui/widgets/ClickReminder.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "assets/misc/AnimationCurveCodec.h"
#include "kernel/modules/LinkAddressCodec.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as months of the previous year, which puts the leap day at the
    // very end of a year.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 1 March of year 0. For that date era is
    // 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool ValidDate(int y, int m, int d, int hh, int mm, int ss) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table allows 29 days in February; the next line refuses the 29th outside leap years, so
    // 2000 passes and 1900 does not.
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > days[m - 1]) return false;
    if (m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return false;
    return hh >= 0 && hh < 24 && mm >= 0 && mm < 60 && ss >= 0 && ss < 60;
}

std::optional<int64_t> ToUnix(int y, int m, int d, int hh, int mm, int ss) {
    if (!ValidDate(y, m, d, hh, mm, ss)) return std::nullopt;
    return DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) * 86400 + hh * 3600 + mm * 60 + ss;
}

}  // namespace

std::optional<int64_t> ClickReminder::ParseTime(std::string_view text) {
    const std::string s(text);
    int y, m, d, hh, mm, ss, used = 0;
    char sep;
    // %n stores how many characters were read and does not add to the count of 7.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &m, &d, &sep, &hh, &mm, &ss, &used) == 7 &&
        (sep == 'T' || sep == ' ')) {
        // Whatever follows the seconds must be nothing or "Z". A text ending in "+02:00" is
        // refused, not misread as UTC.
        std::string_view rest = text.substr(static_cast<size_t>(used));
        if (rest.empty() || rest == "Z") return ToUnix(y, m, d, hh, mm, ss);
        return std::nullopt;
    }
    used = 0;
    // Two letters and the terminating zero.
    char ampm[3] = {0, 0, 0};
    // A text without the suffix matches only six fields here and falls through to the 24-hour
    // form.
    if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[AMPamp]%n", &m, &d, &y, &hh, &mm, &ss, ampm, &used) == 7 &&
        static_cast<size_t>(used) == s.size()) {
        // Clearing bit 0x20 turns a lower-case ASCII letter into upper case.
        const char c = static_cast<char>(ampm[0] & ~0x20);
        if (hh < 1 || hh > 12 || (ampm[1] & ~0x20) != 'M' || (c != 'A' && c != 'P')) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hh = hh % 12 + (c == 'P' ? 12 : 0);
        return ToUnix(y, m, d, hh, mm, ss);
    }
    used = 0;
    if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &m, &d, &y, &hh, &mm, &ss, &used) == 6 &&
        static_cast<size_t>(used) == s.size())
        return ToUnix(y, m, d, hh, mm, ss);
    return std::nullopt;
}

std::string ClickReminder::FormatTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

int64_t ClickReminder::NowSeconds() {
    if (platform::Runtime* runtime = platform::Runtime::Current()) return runtime->unixClock().Seconds();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string ClickReminder::Key() const { return gameObject()->name() + "_reminder"; }

void ClickReminder::Start() {
    platform::Ref<ClickReminder> self(this);
    if (platform::ui::Button* b = button.Get())
        b->onClick.Subscribe([self] {
            if (ClickReminder* reminder = self.Get()) reminder->OnClick();
        });
    const std::string stored = platform::prefs::Prefs::IsOpen() ? platform::prefs::Prefs::GetString(Key(), "") : "";
    bool show = true;
    if (std::optional<int64_t> pressed = ParseTime(stored)) {
        const double hours = static_cast<double>(NowSeconds() - *pressed) / 3600.0;
        // The comparison is strict: at 24 hours, an age of 86400 seconds still hides the badge and
        // 86401 shows it. A text that does not parse leaves it showing.
        show = hours > static_cast<double>(durationHours);
    }
    if (platform::GameObject* icon = reminderIcon.Get()) icon->SetActive(show);
}

void ClickReminder::OnClick() {
    // Hidden before the store is checked, so a click works even when nothing can be saved.
    if (platform::GameObject* icon = reminderIcon.Get()) icon->SetActive(false);
    if (!platform::prefs::Prefs::IsOpen()) return;
    platform::prefs::Prefs::SetString(Key(), FormatTime(NowSeconds()));
    platform::prefs::Prefs::Save();
}

void ClickReminder::Describe(platform::json::RecordBuilder<ClickReminder>& record) {
    record.Base<platform::Component>()
        .Field("button", &ClickReminder::button)
        .Field("durationHours", &ClickReminder::durationHours)
        .Field("reminderIcon", &ClickReminder::reminderIcon);
}

}  // namespace vantor::core
