// The settings file's private-profile calls, run through the platform this
// build runs on: Wine's (or Windows') real calls in the cross build, our
// emulation in the native one. Both answer the one table of profile_cases.h.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/platform.h"
#include "settings/form_state.h"
#include "settings/form_state_fake.h"
#include "settings/settings_file.h"
#include "windows/profile_cases.h"
#include "windows/wine_detection.h"

namespace cadenzor {
namespace {

// Runs the profile calls of whichever platform this build uses, in a fresh folder under that
// platform's temp path.
class ProfileAgreementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number rather than a process id names the folder. The trailing backslash lets
        // the file paths below be built by simple appending.
        folder = platform.GetTempPath() + "cadenzor-profile-" + std::to_string(std::random_device{}()) + "\\";
        ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder));
    }
    void TearDown() override {
        std::error_code ignored;
        // The folder is held in the platform's path form, so it is converted for std::filesystem.
        // The error_code overload keeps teardown from throwing.
        std::filesystem::remove_all(platform.ToNativePath(folder), ignored);
    }

    Platform& platform = CurrentPlatform();
    std::string folder;
};

TEST_F(ProfileAgreementTest, EveryCaseReadsBackTheSameValues) {
    int index = 0;
    // Each case gets its own file (case1.ini, case2.ini, …), so no case reads another's keys.
    for (const profile_cases::Case& c : profile_cases::Cases()) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "case" + std::to_string(++index) + ".ini";
        if (c.initialFile) {
            ASSERT_TRUE(platform.WriteFile(file, *c.initialFile, false));
        }
        // All writes of a case come first, in table order. Only then are the reads compared, each
        // with its own buffer size.
        for (const profile_cases::Write& w : c.writes)
            EXPECT_TRUE(platform.WritePrivateProfileString(w.section, w.key, w.value, file));
        for (const profile_cases::Read& r : c.reads) {
            SCOPED_TRACE("[" + r.section + "] " + r.key + ", buffer " + std::to_string(r.bufferSize));
            EXPECT_EQ(platform.GetPrivateProfileString(r.section, r.key, r.bufferSize, file), r.expected);
        }
        if (c.expectedFile) {
            // A case may carry separate expected bytes for Wine. Without them, the
            // Windows/emulation bytes apply under Wine as well.
            const std::string& expected = RunningUnderWine() && c.wineFile ? *c.wineFile : *c.expectedFile;
            EXPECT_EQ(platform.ReadFile(file), std::optional<std::string>(expected));
        }
    }
}

TEST_F(ProfileAgreementTest, ANonAsciiValueRoundTripsInTheAnsiCodePage) {
    const std::string file = folder + "accents.ini";
    // The value is built from single bytes of the ANSI code page, which must reach the file and
    // come back unchanged.
    const std::string value = "Beyonc" + AnsiSmallEWithAcute() + " - D" + AnsiSmallEWithAcute() + "j" + AnsiSmallAWithGrave() + " vu";
    ASSERT_TRUE(platform.WritePrivateProfileString("Control Data", "frmTag.txtArtist.Value", value, file));
    EXPECT_EQ(platform.GetPrivateProfileString("Control Data", "frmTag.txtArtist.Value", 255, file), value);
    // A new file gets its section header and key line, both ended by \r\n.
    EXPECT_EQ(platform.ReadFile(file),
              std::optional<std::string>("[Control Data]\r\nfrmTag.txtArtist.Value=" + value + "\r\n"));
}

TEST_F(ProfileAgreementTest, TheManyKeyCallsAnswerAsTheSingleCallsInOrder) {
    const std::string file = folder + "batch.ini";
    // frmMain.Left is written twice, and the later value, 2, is the one read back.
    ASSERT_TRUE(platform.WritePrivateProfileStrings({{"Form Data", "frmMain.Left", "1"},
                                                     {"Control Data", "frmMain.chkDel.Value", "0"},
                                                     {"Form Data", "frmMain.Left", "2"},
                                                     {"Control Data", "frmMain.cmblame.Value", profile_cases::kLong300}},
                                                    file));
    // The section and key lookups ignore case: "form data" and "FRMMAIN.LEFT" find the stored
    // "Form Data" and "frmMain.Left". A missing key reads as empty.
    const std::vector<std::string> values = platform.GetPrivateProfileStrings(
        {{"form data", "FRMMAIN.LEFT"}, {"Control Data", "frmMain.chkDel.Value"}, {"Control Data", "missing"},
         {"Control Data", "frmMain.cmblame.Value"}},
        255, file);
    // With buffer 255 the long value comes back as 254 characters, one short of the buffer.
    EXPECT_EQ(values, (std::vector<std::string>{"2", "0", "", profile_cases::kLong300.substr(0, 254)}));
}

// The settings store reads a value whole, past the 255-character buffer
// Windows programs read with: the Win32 side grows its buffer until the
// value fits, and a value that just fills a buffer is no longer one.
TEST_F(ProfileAgreementTest, TheStoreReadsLongValuesWhole) {
    const std::string file = folder + "long.ini";
    // The lengths sit on either side of the 255-character buffer, on either side of twice that,
    // and far beyond.
    for (const std::size_t length : {255u, 256u, 300u, 511u, 512u, 5000u}) {
        SCOPED_TRACE(length);
        std::string value = profile_cases::kLong300;
        while (value.size() < length) value += profile_cases::kLong300;
        // This yields exactly `length` characters: for 255, the first 254 of kLong300 plus the
        // final 'x'.
        value.resize(length - 1);
        value += 'x';  // no blank at the end, which the reader would drop
        ASSERT_TRUE(WriteSetting(platform, "Control Data", "frmMain.cmblame.Value", value, file));
        EXPECT_EQ(ReadSetting(platform, "Control Data", "frmMain.cmblame.Value", file), value);
        // The many-key reader also returns the long value whole, and "" for the missing key.
        EXPECT_EQ(ReadSettings(platform, {{"Control Data", "frmMain.cmblame.Value"}, {"Control Data", "none"}},
                               file),
                  (std::vector<std::string>{value, ""}));
        // However long, the value is stored unchanged on a single line.
        EXPECT_EQ(platform.ReadFile(file),
                  std::optional<std::string>("[Control Data]\r\nfrmMain.cmblame.Value=" + value + "\r\n"));
    }
}

// The form-state store over each platform's profile calls: the same form
// must leave the same bytes and come back the same.
TEST_F(ProfileAgreementTest, AWholeFormSavesToTheSameBytesAndRestores) {
    const std::string file = folder + "form.ini";
    // 300 characters without blanks at the ends, which Wine's files lose.
    const std::string longLine = profile_cases::kLong300.substr(0, 299) + "x";
    // Both forms get the same controls in the same order, so restored.controls[i] is the i-th
    // control added here.
    auto populate = [&longLine](testing::FakeForm& form) {
        form.left = 1200, form.top = 900, form.width = 6135, form.height = 4800;
        form.tag = "main";
        auto& list = form.Add("ListView", "lvMp3");
        list.itemCount = 1;
        list.values["ColumnWidth#1"] = 4815.0;
        form.Add("CheckBox", "chkDel").values["Value"] = 1.0;
        form.Add("OptionButton", "optPipe").values["Value"] = true;
        form.Add("TextBox", "txtPath").values["Text"] = std::string("C:\\My Music\\");
        form.Add("ComboBox", "cmblame").values["Text"] = longLine;
        form.Add("ComboBox", "cmbquoted").values["Text"] = std::string("\"--preset standard\"");
    };
    testing::FakeForm saved("frmMain");
    populate(saved);
    SaveFormState(saved, file);

    std::string expected;
    // Form Data comes first: position, size in height-then-width order, Tag, and an empty
    // WindowState. Control Data follows in the order the controls were added. A list column
    // becomes ColumnHeader.Item(1).Width, doubles are written without decimals, and true is
    // written as True.
    for (const std::string& line :
         {std::string("[Form Data]"), std::string("frmMain.Left=1200"), std::string("frmMain.Top=900"),
          std::string("frmMain.Height=4800"), std::string("frmMain.Width=6135"), std::string("frmMain.Tag=main"),
          std::string("frmMain.WindowState="), std::string("[Control Data]"),
          std::string("frmMain.lvMp3.ColumnHeader.Item(1).Width=4815"), std::string("frmMain.chkDel.Value=1"),
          std::string("frmMain.optPipe.Value=True"), std::string("frmMain.txtPath.Value=C:\\My Music\\"),
          "frmMain.cmblame.Value=" + longLine,
          std::string("frmMain.cmbquoted.Value=\"--preset standard\"")})
        expected += line + "\r\n";
    EXPECT_EQ(platform.ReadFile(file), std::optional<std::string>(expected));

    testing::FakeForm restored("frmMain");
    populate(restored);
    // Everything is zeroed and cleared, so each expected value below can only come from the file.
    restored.left = restored.top = restored.width = restored.height = 0;
    restored.tag.clear();
    // Clearing removes the keys as well, so the restore must recreate each one.
    for (auto& c : restored.controls) c->values.clear();
    RestoreFormState(restored, file);
    EXPECT_EQ(restored.left, 1200);
    EXPECT_EQ(restored.top, 900);
    EXPECT_EQ(restored.width, 6135);
    EXPECT_EQ(restored.height, 4800);
    EXPECT_EQ(restored.tag, "main");
    // The numbers come back as doubles and the option button as a bool, matching the types the
    // form saved.
    EXPECT_EQ(restored.controls[0]->values["ColumnWidth#1"], PropertyValue(4815.0));
    EXPECT_EQ(restored.controls[1]->values["Value"], PropertyValue(1.0));
    EXPECT_EQ(restored.controls[2]->values["Value"], PropertyValue(true));
    EXPECT_EQ(restored.controls[3]->values["Text"], PropertyValue(std::string("C:\\My Music\\")));
    EXPECT_EQ(restored.controls[4]->values["Text"], PropertyValue(longLine));
    // The reader drops the enclosing quotes of a stored options line.
    EXPECT_EQ(restored.controls[5]->values["Text"], PropertyValue(std::string("--preset standard")));
}

}  // namespace
}  // namespace cadenzor
