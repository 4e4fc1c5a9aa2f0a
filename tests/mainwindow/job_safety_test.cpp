// Jobs that would destroy a file the user did not ask them to touch are
// refused at Go. Each case is run for real: had Go started the script,
// cadenzor-cmd and Debian's programs would have done the damage, so every
// test checks the files themselves afterwards.

#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>

#include "dialogs/options_controls.h"
#include "dialogs/options_dialog.h"
#include "platform/mounted_image.h"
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
    // Files from several folders, as a drop brings them.
    void Drop(const std::vector<std::string>& posixPaths) {
        QStringList paths;
        for (const std::string& path : posixPaths) paths.append(Q(path));
        window->AddDroppedPaths(paths);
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
    ExpectRefusedNaming({"\"" + app.Posix("music/song.wav") + "\""});
    EXPECT_EQ(app.Read("music/song.wav"), "an unrelated recording");
    EXPECT_FALSE(fs::exists(app.Posix("out/song.wav")));
}

// ext4 tells A.wav from a.wav: both are converted, each to its own MP3.
TEST_F(JobSafetyTest, NamesDifferingInCaseAloneBothConvertWhereTheFileSystemTellsThemApart) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    if (CurrentPlatform().ProbeNameRules(app.Windows()) != NameRules{false, false, false, true})
        GTEST_SKIP() << "the temporary folder's file system does not tell case apart";
    app.Write("music/A.wav", SilentWav());
    app.Write("music/a.wav", SilentWav());
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Add({"music/A.wav", "music/a.wav"});
    SetFolder(app.Windows("out"));
    Go();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    EXPECT_TRUE(fs::exists(app.Posix("out/A.mp3")));
    EXPECT_TRUE(fs::exists(app.Posix("out/a.mp3")));
}

// An exFAT stick finds every spelling of a name as one file, and exfat-fuse
// gives each spelling a number of its own: names differing in the case of
// any letter are one file there.
TEST_F(JobSafetyTest, SpellingsThatAnExfatStickTakesForOneFileAreRefused) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    MountedImage stick(ImageKind::ExfatFuse);
    if (!stick.SkipReason().empty()) GTEST_SKIP() << stick.SkipReason();
    const std::string Ete = "\xC3\x89t\xC3\xA9", ete = "\xC3\xA9t\xC3\xA9";  // Été, été
    app.MakeFolder("one");
    app.MakeFolder("two");
    app.Write("one/" + Ete + ".wav", SilentWav());
    app.Write("two/" + ete + ".wav", SilentWav());
    stick.MakeFolder("a");
    stick.MakeFolder("b");
    stick.MakeFolder("again");
    stick.MakeFolder(Ete);
    stick.Write("a/Song.wav", SilentWav());
    stick.Write("b/song.wav", SilentWav());
    Encode("lame --silent", "", "song.mp3");
    stick.Write("again/Song.mp3", app.Read("song.mp3"));
    stick.Write(Ete + "/song.mp3", app.Read("song.mp3"));
    struct Case {
        std::string name;
        std::vector<std::string> listed;  // POSIX paths
        std::string folder;
        std::vector<std::string> named;  // as the message shows them: POSIX paths
    };
    const Case cases[] = {
        {"two sources become one output", {app.Posix("one/" + Ete + ".wav"), app.Posix("two/" + ete + ".wav")},
         stick.Windows("out"), {app.Posix("one/" + Ete + ".wav"), app.Posix("two/" + ete + ".wav")}},
        {"two sources become one output that is there already", {stick.Posix("a/Song.wav"), stick.Posix("b/song.wav")},
         stick.Windows("again"), {stick.Posix("a/Song.wav"), stick.Posix("b/song.wav")}},
        {"a song re-encoded into its own folder typed in another case", {stick.Posix(Ete + "/song.mp3")},
         stick.Windows(ete), {stick.Posix(ete + "/song.mp3"), stick.Posix(Ete + "/song.mp3")}},
    };
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent -b 32"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        Find<QPushButton>("cmdClear")->click();
        Drop(c.listed);
        SetFolder(c.folder);
        Go();
        ExpectRefusedNaming(c.named);
    }
    EXPECT_EQ(stick.Read("again/Song.mp3"), app.Read("song.mp3"));
    EXPECT_EQ(stick.Read(Ete + "/song.mp3"), app.Read("song.mp3"));
    EXPECT_FALSE(fs::exists(stick.Posix("out")));
}

// The Ogg Vorbis decoder moves each WAV into the output folder: were that a
// file, every WAV would be renamed over it. Nothing is written or made.
TEST_F(JobSafetyTest, OutputFolderThatIsAFileIsRefusedAndLeftAlone) {
    if (!OnPath("oggenc") || !OnPath("oggdec")) GTEST_SKIP() << "Debian's vorbis-tools are not installed";
    Encode("oggenc -Q", "-o ", "music/song.ogg");
    app.Write("music/notes.txt", "notes");
    Start();
    SelectCodec("Ogg Vorbis decoder");
    Add({"music/song.ogg"});
    for (const std::string folder : {"music\\notes.txt", "music\\notes.txt\\sub"}) {
        SCOPED_TRACE(folder);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        SetFolder(app.Windows(folder));
        Go();
        ExpectRefusedNaming({"\"" + app.Posix("music/notes.txt") + "\""});
        EXPECT_EQ(app.Read("music/notes.txt"), "notes");
        EXPECT_TRUE(fs::exists(app.Posix("music/song.ogg")));
        EXPECT_FALSE(fs::exists(app.Posix("music/song.wav")));
    }
}

// A folder that cannot be made (here below a link to nothing) stops the job
// before go.bat is written.
TEST_F(JobSafetyTest, OutputFolderThatCannotBeMadeStopsTheJob) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.Write("music/r.wav", SilentWav());
    fs::create_symlink(app.Posix("nowhere"), app.Posix("gone"));
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Add({"music/r.wav"});
    SetFolder(app.Windows("gone\\out"));
    Go();
    ExpectRefusedNaming({"\"" + app.Posix("gone/out") + "/\" could not be made"});
    EXPECT_TRUE(fs::exists(app.Posix("music/r.wav")));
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
    // Named as typed, in POSIX form where it could be a POSIX path.
    const struct {
        std::string typed;
        std::string named;
    } folders[] = {{"out", "\"out/\""}, {"C:\\Music", "\"C:\\Music\\\""}, {"..\\out", "\"../out/\""}};
    for (const auto& [folder, named] : folders) {
        SCOPED_TRACE(folder);
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        SetFolder(folder);
        Go();
        ExpectRefusedNaming({named});
        EXPECT_TRUE(fs::exists(app.Posix("music/r.wav")));
    }
    EXPECT_EQ(fs::directory_iterator(app.Posix()) != fs::directory_iterator(), true);
    for (const auto& entry : fs::directory_iterator(app.Posix()))
        EXPECT_TRUE(entry.path().filename() == "music" || entry.path().filename() == "Cadenzor.ini" ||
                    entry.path().filename() == "Presets")
            << entry.path();
}

// "~" stands for the home folder; a folder typed under it or as a POSIX
// path is written back in POSIX form, and the job then runs.
TEST_F(JobSafetyTest, HomeAndPosixFoldersAreWrittenBackInPosixForm) {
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
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), app.Posix("out") + "/");
    EXPECT_TRUE(fs::exists(app.Posix("out/r.mp3")));

    SetFolder(app.Posix("out2"));
    Go();
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), app.Posix("out2") + "/");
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
