#include "vcl/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vcl {
namespace {

TEST(FormatSettingsTest, ShortDateFormatFromPosixPatterns) {
    const struct { const char* posix; const char* format; char sep; } cases[] = {
        {"%m/%d/%y", "M/d/yyyy", '/'},          // C and en_US: the classic US form
        {"%m/%d/%Y", "M/d/yyyy", '/'},
        {"%D", "M/d/yyyy", '/'},
        {"%d.%m.%Y", "dd/MM/yyyy", '.'},        // de_DE, ru_RU
        {"%d/%m/%Y", "dd/MM/yyyy", '/'},        // fr_FR
        {"%d/%m/%y", "dd/MM/yyyy", '/'},        // en_GB: four-digit years all the same
        {"%Y-%m-%d", "yyyy/MM/dd", '-'},        // sv_SE
        {"%F", "yyyy/MM/dd", '-'},
        {"%d-%m-%Y", "dd/MM/yyyy", '-'},
        {"%e.%m.%Y", "dd/MM/yyyy", '.'},
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "yyyy/MM/dd", '/'},   // ja_JP: year/month/day marks
        {"%Ey", "", '?'},
        {"%a %b %e", "", '?'},
        {"%d.%d.%Y", "", '?'},
        {"", "", '?'},
    };
    for (const auto& c : cases) {
        char sep = '?';
        EXPECT_EQ(ShortDateFormatFromPosix(c.posix, sep), c.format) << c.posix;
        EXPECT_EQ(sep, c.sep) << c.posix;
    }
}

TEST(FormatSettingsTest, LongTimeFormatFromPosixPatterns) {
    const struct { const char* posix; const char* format; char sep; } cases[] = {
        {"%H:%M:%S", "hh:nn:ss", ':'},
        {"%T", "hh:nn:ss", ':'},
        {"%r", "h:nn:ss AMPM", ':'},             // en_US
        {"%I:%M:%S %p", "h:nn:ss AMPM", ':'},
        {"%l:%M:%S %p %Z", "h:nn:ss AMPM", ':'},
        {"%H.%M.%S", "hh:nn:ss", '.'},
        {"%k:%M", "h:nn", ':'},
        {"%Hh%M", "hh:nn", 'h'},            // fr_CA: "15h04"
        {"%Hh%Mm", "", '?'},
        {"%S", "", '?'},
        {"", "", '?'},
    };
    for (const auto& c : cases) {
        char sep = '?';
        EXPECT_EQ(LongTimeFormatFromPosix(c.posix, sep), c.format) << c.posix;
        EXPECT_EQ(sep, c.sep) << c.posix;
    }
}

// Sets an environment variable for one scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

void ExpectDefaults(const TFormatSettings& fs) {
    const TFormatSettings d = DefaultFormatSettings();
    EXPECT_EQ(fs.DecimalSeparator, '.');
    EXPECT_EQ(fs.ThousandSeparator, ',');
    EXPECT_EQ(fs.ListSeparator, ',');
    EXPECT_EQ(fs.DateSeparator, '/');
    EXPECT_EQ(fs.TimeSeparator, ':');
    EXPECT_EQ(fs.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(fs.LongTimeFormat, d.LongTimeFormat);
    EXPECT_EQ(fs.LongMonthNames, d.LongMonthNames);
    EXPECT_EQ(fs.CurrencyString, "$");
}

TEST(FormatSettingsTest, CAndUnknownLocalesGiveTheClassicDefaults) {
    FormatSettingsScope restore(FormatSettings());
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        SCOPED_TRACE(name);
        EnvScope env("LC_ALL", name);
        FormatSettings().DecimalSeparator = '#';
        InitFormatSettingsFromLocale();
        ExpectDefaults(FormatSettings());
    }
    // Reading the locale leaves the program's own C numeric locale alone.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// Builds a German locale with localedef into the build folder and reads it
// through LOCPATH; skipped where the locale sources are not installed.
TEST(FormatSettingsTest, ReadsTheProcessLocale) {
    const std::string dir = std::string(CW_BUILD_DIR) + "/rtl-test-locales";
    const std::string locale = dir + "/de_DE.UTF-8";
    const std::string command = "mkdir -p '" + dir + "' && (test -d '" + locale + "' || localedef -i de_DE -f UTF-8 '" +
                                locale + "') >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
    FormatSettingsScope restore(FormatSettings());
    EnvScope path("LOCPATH", dir.c_str());
    EnvScope all("LC_ALL", "de_DE.UTF-8");
    {
#if defined(__SANITIZE_ADDRESS__)
        // The C library keeps the LOCPATH search list of a loaded locale for
        // the life of the process; that is its cache, not a leak of ours.
        __lsan::ScopedDisabler cacheOfTheCLibrary;
#endif
        InitFormatSettingsFromLocale();
    }
    const TFormatSettings& fs = FormatSettings();
    if (fs.DecimalSeparator == '.') GTEST_SKIP() << "the C library ignores LOCPATH here";
    EXPECT_EQ(fs.DecimalSeparator, ',');
    EXPECT_EQ(fs.ThousandSeparator, '.');
    EXPECT_EQ(fs.ListSeparator, ';');
    EXPECT_EQ(fs.DateSeparator, '.');
    EXPECT_EQ(fs.ShortDateFormat, "dd/MM/yyyy");
    EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(fs.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(fs.LongMonthNames[2], "M\xC3\xA4rz");
    EXPECT_EQ(fs.LongDayNames[0], "Sonntag");
    EXPECT_EQ(fs.CurrencyString, "\xE2\x82\xAC");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(FormatSettingsTest, ScopeRestoresOnEveryPath) {
    const char before = FormatSettings().DecimalSeparator;
    try {
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = '#';
        FormatSettingsScope scope(fs);
        EXPECT_EQ(FormatSettings().DecimalSeparator, '#');
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(FormatSettings().DecimalSeparator, before);
}

} // namespace
} // namespace vcl
