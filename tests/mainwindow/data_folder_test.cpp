// Where the settings file, the presets and go.bat go: beside a portable copy
// that may write its folder, and in the per-user folder for an installed copy
// (even one that could write its folder, as root can) and for a copy whose
// folder is read-only. The job script changes to the executable's folder
// wherever it is written.

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "main_window_fixture.h"
#include "platform/data_folder_facts.h"

namespace cadenzor::testing {
namespace {

// The main window's platform, with the install prefix, the per-user folder
// and the program folder's write access given by the test.
using PlacedPlatform = DataFolderFacts<TestPlatform>;

class DataFolderTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        app.MakeFolder("music");
        app.Write("music/a.wav", "RIFF");
        app.MakeFolder("tmp");
        ::setenv("TMPDIR", app.Posix("tmp").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        MainWindowTest::TearDown();
    }
    // A preset saved, a job run and the window closed: each of the three
    // files written once.
    void SaveAPresetRunAJobAndClose() {
        Start();
        SelectCodec("LAME");
        Box("cmblame")->setEditText(QStringLiteral("-V3"));
        Find<QPushButton>("cmd_AddPreset")->click();
        DialogSeams::QueueOpenAnswer({app.Posix("music/a.wav")});
        Find<QPushButton>("cmdAdd")->click();
        Find<QPushButton>("cmdGo")->click();
        Close();
    }
};

TEST_F(DataFolderTest, SettingsPresetsAndScriptShareOneFolderChosenByTheCopy) {
    struct Case {
        const char* copy;
        bool installed;
        bool writable;
        bool holdsSettings;  // Cadenzor.ini is beside the program already
        bool perUser;
    };
    const Case cases[] = {
        {"portable", false, true, true, false},
        {"portable-read-only", false, false, false, true},
        {"installed", true, true, false, true},
        // Run where it was built: nothing is kept there.
        {"new", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        const std::string program = std::string(c.copy) + "/program";
        const std::string user = std::string(c.copy) + "/home/.config/Cadenzor";
        app.MakeFolder(program);
        if (c.holdsSettings) app.Write(program + "/Cadenzor.ini", "");
        // The install prefix names the program folder through a link: the
        // same folder however it is spelt.
        std::filesystem::create_directory_symlink("program", app.Posix(std::string(c.copy) + "/bin"));
        PlacedPlatform placed;
        placed.appFolder = app.Windows(program);
        placed.userFolder = app.Windows(user);
        placed.installedFolder = c.installed ? app.Windows(std::string(c.copy) + "/bin") : "";
        placed.executableFolderWritable = c.writable;
        SetCurrentPlatform(&placed);
        starts.started.clear();
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);

        SaveAPresetRunAJobAndClose();

        const std::string data = c.perUser ? user : program;
        const std::string other = c.perUser ? program : user;
        // Written once at a first start, once by "+"; a copy made portable
        // by its settings file is past its first start.
        const std::string presets = c.holdsSettings ? "-V3\r\n" : "-V2\r\n-V0\r\n-b 320\r\n-V3\r\n";
        EXPECT_EQ(app.Read(data + "/Presets/lame.cfg"), presets);
        EXPECT_EQ(app.Read(data + "/go.bat").rfind("@echo off\r\nchcp 65001 >nul\r\ntitle LAME\r\nZ:\r\ncd \"" + app.Windows(program) + "\"\r\n", 0),
                  0u);
        EXPECT_NE(app.Read(data + "/Cadenzor.ini").find("frmMain.cmblame.Value=-V3\r\n"), std::string::npos);
        for (const char* name : {"Presets", "go.bat", "Cadenzor.ini"})
            EXPECT_FALSE(std::filesystem::exists(app.Posix(other + "/" + name))) << name;
        ASSERT_EQ(starts.started.size(), 1u);
        EXPECT_EQ(starts.started[0].scriptPath, app.Windows(data + "/go.bat"));
        EXPECT_TRUE(DialogSeams::Messages().empty());
        // One decision for the whole run.
        EXPECT_LE(placed.writeChecks, 1);

        // The next run reads back what this one saved.
        Start();
        EXPECT_EQ(ToAnsi(CodecList()->currentText()), "LAME");
        EXPECT_EQ(Box("cmblame")->currentText(), QStringLiteral("-V3"));
        EXPECT_EQ(Box("cmblame")->count(), c.holdsSettings ? 1 : 4);
        Close();
    }
}

}  // namespace
}  // namespace cadenzor::testing
