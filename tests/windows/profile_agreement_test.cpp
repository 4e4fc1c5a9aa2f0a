// The settings file's private-profile calls, run through the platform this
// build runs on: Wine's (or Windows') real calls in the cross build, our
// emulation in the native one. Both answer the one table of profile_cases.h.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/platform.h"
#include "windows/profile_cases.h"
#include "windows/wine_detection.h"

namespace cadenzor {
namespace {

class ProfileAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = platform.GetTempPath() + "cadenzor-profile-" + std::to_string(std::random_device{}()) + "\\";
        ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(platform.ToNativePath(folder), ignored);
    }

    Platform& platform = CurrentPlatform();
    std::string folder;
};

TEST_F(ProfileAgreementTest, EveryCaseReadsBackTheSameValues) {
    int index = 0;
    for (const profile_cases::Case& c : profile_cases::Cases()) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "case" + std::to_string(++index) + ".ini";
        if (c.initialFile) {
            ASSERT_TRUE(platform.WriteFile(file, *c.initialFile, false));
        }
        for (const profile_cases::Write& w : c.writes)
            EXPECT_TRUE(platform.WritePrivateProfileString(w.section, w.key, w.value, file));
        for (const profile_cases::Read& r : c.reads) {
            SCOPED_TRACE("[" + r.section + "] " + r.key + ", buffer " + std::to_string(r.bufferSize));
            EXPECT_EQ(platform.GetPrivateProfileString(r.section, r.key, r.bufferSize, file), r.expected);
        }
        if (c.expectedFile) {
            const std::string& expected = RunningUnderWine() && c.wineFile ? *c.wineFile : *c.expectedFile;
            EXPECT_EQ(platform.ReadFile(file), std::optional<std::string>(expected));
        }
    }
}

TEST_F(ProfileAgreementTest, ANonAsciiValueRoundTripsInTheAnsiCodePage) {
    const std::string file = folder + "accents.ini";
    const std::string value = "Beyonc" + AnsiSmallEWithAcute() + " - D" + AnsiSmallEWithAcute() + "j" + AnsiSmallAWithGrave() + " vu";
    ASSERT_TRUE(platform.WritePrivateProfileString("Control Data", "frmTag.txtArtist.Value", value, file));
    EXPECT_EQ(platform.GetPrivateProfileString("Control Data", "frmTag.txtArtist.Value", 255, file), value);
    EXPECT_EQ(platform.ReadFile(file),
              std::optional<std::string>("[Control Data]\r\nfrmTag.txtArtist.Value=" + value + "\r\n"));
}

TEST_F(ProfileAgreementTest, TheManyKeyCallsAnswerAsTheSingleCallsInOrder) {
    const std::string file = folder + "batch.ini";
    ASSERT_TRUE(platform.WritePrivateProfileStrings({{"Form Data", "frmMain.Left", "1"},
                                                     {"Control Data", "frmMain.chkDel.Value", "0"},
                                                     {"Form Data", "frmMain.Left", "2"},
                                                     {"Control Data", "frmMain.cmblame.Value", profile_cases::kLong300}},
                                                    file));
    const std::vector<std::string> values = platform.GetPrivateProfileStrings(
        {{"form data", "FRMMAIN.LEFT"}, {"Control Data", "frmMain.chkDel.Value"}, {"Control Data", "missing"},
         {"Control Data", "frmMain.cmblame.Value"}},
        255, file);
    EXPECT_EQ(values, (std::vector<std::string>{"2", "0", "", profile_cases::kLong300.substr(0, 254)}));
}

}  // namespace
}  // namespace cadenzor
