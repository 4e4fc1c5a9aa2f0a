// Jobs that would destroy a file the user did not ask them to touch are
// refused at Go. Each case is run for real: had Go started the script,
// cadenzor-cmd and Debian's programs would have done the damage, so every
// test checks the files themselves afterwards.

#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "dialogs/options_controls.h"
#include "dialogs/options_dialog.h"
#include "running_platform.h"

namespace cadenzor::testing {
namespace {

namespace fs = std::filesystem;

class JobSafetyTest : public RealJobTest {
protected:
    void SetUp() override {
        RealJobTest::SetUp();
        app.MakeFolder("music");
    }
    void Add(const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(app.Posix(name));
        DialogSeams::QueueOpenAnswer(paths);
        Find<QPushButton>("cmdAdd")->click();
    }
    void SetFolder(const std::string& text) { Find<QLineEdit>("txtPath")->setText(Q(text)); }
    void Go() { Find<QPushButton>("cmdGo")->click(); }
    // Go refused with a warning that names every given text.
    void ExpectRefusedNaming(const std::vector<std::string>& named) {
        ASSERT_EQ(DialogSeams::Messages().size(), 1u);
        const ShownMessage& shown = DialogSeams::Messages()[0];
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
        for (const std::string& text : named) EXPECT_NE(shown.text.find(text), std::string::npos) << shown.text;
        EXPECT_TRUE(running.started.empty());
        EXPECT_FALSE(fs::exists(app.Posix("go.bat")));
    }
    // A file encoded from the silent WAV by a real encoder: the encoder and
    // its switches, the WAV, the output switch ("" for none) and the file.
    void Encode(const std::string& encoder, const std::string& outputSwitch, const std::string& name) {
        app.Write("silence.wav", SilentWav());
        const std::string command =
            encoder + " '" + app.Posix("silence.wav") + "' " + outputSwitch + "'" + app.Posix(name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// LAME re-encodes an MP3 into the output folder; typed as the source's own
// folder in another spelling, its output would be the source itself.
TEST_F(JobSafetyTest, OutputFolderSpeltAnotherWayNeverOverwritesTheSource) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    Encode("lame --silent", "", "music/r.mp3");
    fs::create_directory_symlink(app.Posix("music"), app.Posix("linked"));
    const std::string original = app.Read("music/r.mp3");
    const std::string music = app.Windows("music");
    struct Case {
        std::string folder;
        std::string listed;
    };
    const Case cases[] = {
        {music + "\\.", "music/r.mp3"},
        {app.Windows() + "\\\\music", "music/r.mp3"},
        {app.Posix("music"), "music/r.mp3"},
        {music, "linked/r.mp3"},
    };
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent -b 32"));
    Find<QCheckBox>("chkDel")->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " with " + c.listed);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        Find<QPushButton>("cmdClear")->click();
        Add({c.listed});
        SetFolder(c.folder);
        Go();
        ExpectRefusedNaming({"r.mp3"});
        EXPECT_EQ(app.Read("music/r.mp3"), original);
    }
}

TEST_F(JobSafetyTest, TwoSourcesWritingOneOutputAreRefused) {
    if (!OnPath("lame") || !OnPath("flac")) GTEST_SKIP() << "Debian's lame and flac are needed";
    app.Write("music/take.wav", SilentWav());
    Encode("flac -s", "-o ", "music/take.flac");
    Start();
    OptionsControls(Options()).optInter->setChecked(true);
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Find<QCheckBox>("chkDel")->setChecked(true);
    Add({"music/take.wav", "music/take.flac"});
    SetFolder(app.Windows("out"));
    Go();
    ExpectRefusedNaming({"take.wav", "take.flac", "take.mp3"});
    EXPECT_TRUE(fs::exists(app.Posix("music/take.wav")));
    EXPECT_TRUE(fs::exists(app.Posix("music/take.flac")));
}

// oggdec writes song.wav beside song.ogg and the job moves it into the
// output folder: an unrelated song.wav already there would be overwritten
// and carried off.
TEST_F(JobSafetyTest, OggdecNeverOverwritesAWavBesideItsSource) {
    if (!OnPath("oggenc") || !OnPath("oggdec")) GTEST_SKIP() << "Debian's vorbis-tools are not installed";
    Encode("oggenc -Q", "-o ", "music/song.ogg");
    app.Write("music/song.wav", "an unrelated recording");
    Start();
    SelectCodec("Ogg Vorbis decoder");
    Add({"music/song.ogg"});
    SetFolder(app.Windows("out"));
    Go();
    ExpectRefusedNaming({app.Windows("music") + "\\song.wav"});
    EXPECT_EQ(app.Read("music/song.wav"), "an unrelated recording");
    EXPECT_FALSE(fs::exists(app.Posix("out/song.wav")));
}

// A folder that is not a full path would be resolved by each program in the
// folder it runs in (the executable's); it is refused before it is made.
TEST_F(JobSafetyTest, OutputFolderThatIsNotAFullPathIsRefusedAndNotMade) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.Write("music/r.wav", SilentWav());
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Find<QCheckBox>("chkDel")->setChecked(true);
    Add({"music/r.wav"});
    for (const std::string folder : {"out", "C:\\Music", "..\\out"}) {
        SCOPED_TRACE(folder);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        SetFolder(folder);
        Go();
        ExpectRefusedNaming({folder + "\\"});
        EXPECT_TRUE(fs::exists(app.Posix("music/r.wav")));
    }
    EXPECT_EQ(fs::directory_iterator(app.Posix()) != fs::directory_iterator(), true);
    for (const auto& entry : fs::directory_iterator(app.Posix()))
        EXPECT_TRUE(entry.path().filename() == "music" || entry.path().filename() == "Cadenzor.ini" ||
                    entry.path().filename() == "Presets")
            << entry.path();
}

// "~" is the home folder and a POSIX path is written back in the Z: form
// the folder browser gives; the job then runs.
TEST_F(JobSafetyTest, HomeAndPosixFoldersAreWrittenBackInWindowsForm) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.Write("music/r.wav", SilentWav());
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", app.Posix().c_str(), 1);
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Add({"music/r.wav"});
    SetFolder("~/out");
    Go();
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), app.Windows("out") + "\\");
    EXPECT_TRUE(fs::exists(app.Posix("out/r.mp3")));

    SetFolder(app.Posix("out2"));
    Go();
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), app.Windows("out2") + "\\");
    EXPECT_TRUE(fs::exists(app.Posix("out2/r.mp3")));
    EXPECT_TRUE(DialogSeams::Messages().empty());
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

// A name holding "\" or bytes that are not UTF-8 would reach the programs as
// another path: such files are left out of the list, and the user is told.
TEST_F(JobSafetyTest, NamesThatCannotBePassedOnAreLeftOutWhenAdded) {
    app.MakeFolder("m");
    app.MakeFolder("n");
    const std::string trick = "m/..\\victim.flac";
    const std::string notUtf8 = "m/song\xe9.flac";
    app.Write(trick, "trick");
    app.Write(notUtf8, "latin-1 name");
    app.Write("n/victim.flac", "victim");
    app.Write("m/fine.flac", "fine");
    Start();
    Add({trick, "m/fine.flac", notUtf8});
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_NE(DialogSeams::Messages()[0].text.find("victim.flac"), std::string::npos);
    const std::vector<JobItem> listed = Find<FileListView>("lvMp3")->Files();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "fine.flac");

    // The same through a drop of the folder.
    DialogSeams::Reset();
    DialogSeams::SetAnswersOnly(true);
    Find<QPushButton>("cmdClear")->click();
    window->AddDroppedPaths({Q(app.Posix("m"))});
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    const std::vector<JobItem> dropped = Find<FileListView>("lvMp3")->Files();
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].name, "fine.flac");
}

}  // namespace
}  // namespace cadenzor::testing
