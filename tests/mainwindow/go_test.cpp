// Go: a job put together through the controls is written to go.bat and
// started; every refusal writes and starts nothing.

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "dialogs/locations_dialog.h"
#include "dialogs/options_controls.h"
#include "dialogs/options_dialog.h"
#include "journal/journal.h"
#include "main_window_fixture.h"
#include "platform/posix/job_lock.h"

namespace cadenzor::testing {
namespace {

const std::string kDashes(79, '-');

// A WAV file of one stereo sample frame: a source that says how long it plays.
std::string TinyWav() {
    using namespace std::string_literals;
    return "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x10\0data\x04\0\0\0\0\0\0\0"s;
}

class GoTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        app.MakeFolder("music");
        app.MakeFolder("tmp");
        ::setenv("TMPDIR", app.Posix("tmp").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        MainWindowTest::TearDown();
    }
    void AddThroughDialog(std::vector<std::string> names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            app.Write("music/" + name, TinyWav());
            paths.push_back(app.Posix("music/" + name));
        }
        DialogSeams::QueueOpenAnswer(paths);
        Find<QPushButton>("cmdAdd")->click();
    }
    void ClickGo() { Find<QPushButton>("cmdGo")->click(); }
    // Cadenzor's own folder in TMPDIR, where the list file and help.bat go.
    static std::string Tmp() { return "tmp/cadenzor-" + std::to_string(::geteuid()); }
    std::string Header(const std::string& codec = "LAME") {
        return "@echo off\r\nchcp 65001 >nul\r\ntitle " + codec + "\r\nZ:\r\ncd \"" + app.Windows() + "\"\r\n";
    }
    void ExpectRefused(const std::string& message, MessageIcon icon) {
        ASSERT_EQ(DialogSeams::Messages().size(), 1u);
        EXPECT_EQ(DialogSeams::Messages()[0].text, message);
        EXPECT_EQ(DialogSeams::Messages()[0].icon, icon);
        EXPECT_FALSE(std::filesystem::exists(app.Posix("go.bat")));
        EXPECT_TRUE(starts.started.empty());
    }
};

// A job whose program this system lacks is refused at Go, naming the
// program and its Debian package; ffmpeg never stands in for an encoder.
TEST_F(GoTest, AJobWhoseProgramIsNotInstalledIsRefused) {
    Start();
    SelectCodec("Monkey's Audio");
    AddThroughDialog({"a.wav"});
    platform.realPrograms = true;
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", app.Posix("nothing-here").c_str(), 1);
    ClickGo();
    setenv("PATH", oldPath.c_str(), 1);
    ExpectRefused("Monkey's Audio needs mac, which Debian 12 does not package (with the package ffmpeg installed, "
                  "its files can be decoded), so the job was not started. Install it, or give its place in Locations.",
                  MessageIcon::Warning);
}

// A program placed in Locations that is not there is named by its POSIX path.
TEST_F(GoTest, AMissingProgramPlacedInLocationsIsNamedInPosixForm) {
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    Locations().PathBox("lame")->setText(Q("Z:\\nowhere\\lame"));
    platform.realPrograms = true;
    ClickGo();
    ExpectRefused("LAME needs /nowhere/lame, which is not installed, so the job was not started. Install it, or "
                  "give its place in Locations.",
                  MessageIcon::Warning);
}

TEST_F(GoTest, JobFromTheControlsIsWrittenAndStarted) {
    Start();
    OptionsControls(Options()).chkClose->setChecked(false);  // a first start ticks it
    SelectCodec("LAME");
    AddThroughDialog({"a.wav", "b.WAV"});
    Box("cmblame")->setEditText(QStringLiteral("-V2"));
    Find<QLineEdit>("txtPath")->setText(Q("  " + app.Windows("out") + "\r\n"));
    Find<QCheckBox>("chkDel")->setChecked(true);
    ClickGo();

    const std::string out = app.Windows("out") + "\\";
    const std::string music = app.Windows("music") + "\\";
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), app.Posix("out") + "/") << "shown back as read";
    EXPECT_TRUE(std::filesystem::is_directory(app.Posix("out")));
    std::string expected = Header();
    for (const std::string base : {"a", "b"}) {
        const std::string source = "\"" + music + base + (base == "a" ? ".wav" : ".WAV") + "\"";
        const std::string output = "\"" + out + base + ".mp3\"";
        expected += "\"lame.exe\" -V2 " + source + " " + output + "\r\n";
        // A first start tags the outputs with the sources' tags.
        expected +=
            "if errorlevel 1 goto error\r\necho.\r\n\"tag.exe\" --fromfile " + source + " " + output + "\r\n";
        expected += "if errorlevel 1 goto error\r\nif errorlevel 0 del " + source + "\r\n:error\r\n";
        expected += "echo " + kDashes + "\r\n";
    }
    expected += "pause\r\n\r\n";
    EXPECT_EQ(app.Read("go.bat"), expected);
    ASSERT_EQ(starts.started.size(), 1u);
    EXPECT_EQ(starts.started[0].scriptPath, app.Windows("go.bat"));
    EXPECT_TRUE(starts.started[0].console);
    EXPECT_FALSE(starts.started[0].idle);
    EXPECT_TRUE(DialogSeams::Messages().empty());
}

// The job runs as many files at a time as "Files at a time:" says; the
// help script, which is no job, runs plainly.
// A second Go while the first job is starting (its console not yet up) or
// running must not write a script and outputs over it.
TEST_F(GoTest, GoPressedAgainWhileTheJobStartsOrRunsIsRefused) {
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    ClickGo();
    ASSERT_EQ(starts.started.size(), 1u);
    const std::string script = app.Read("go.bat");
    const std::string journal = app.Read("go.job");
    ASSERT_FALSE(journal.empty());
    const std::string refusal =
        "A job is still running in its console window. Wait for it to end, or close that window first.";

    ClickGo();  // the first job's interpreter has not claimed it yet
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text, refusal);
    EXPECT_EQ(starts.started.size(), 1u);
    EXPECT_EQ(app.Read("go.job"), journal);

    {
        // The interpreter holds the job while it runs, also from a second window.
        std::optional<posix::JobLockClaim> claim = posix::JobLockClaim::Claim(app.Posix("go.lock"), "job");
        ASSERT_TRUE(claim);
        ClickGo();
        ASSERT_EQ(DialogSeams::Messages().size(), 2u);
        EXPECT_EQ(DialogSeams::Messages()[1].text, refusal);
        EXPECT_EQ(app.Read("go.bat"), script);
    }
    ClickGo();  // the job ended
    EXPECT_EQ(DialogSeams::Messages().size(), 2u);
    EXPECT_EQ(starts.started.size(), 2u);
}

TEST_F(GoTest, TheScriptRunsAsManyFilesAtATimeAsOptionsSays) {
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav", "b.wav"});
    OptionsControls(Options()).cmbJobs->setCurrentText(QStringLiteral("3"));
    ClickGo();
    ASSERT_EQ(starts.started.size(), 1u);
    EXPECT_EQ(starts.started[0].filesAtATime, 3);
}

// Its outputs could not be checked before it is deleted.
TEST_F(GoTest, DeletingASourceThatDoesNotSayHowLongItPlaysIsRefused) {
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    app.Write("music/a.wav", "RIFF, and nothing a length can be read from");
    Find<QCheckBox>("chkDel")->setChecked(true);
    ClickGo();
    ExpectRefused("The listed file \"" + app.Posix("music") +
                      "/a.wav\" does not say how long it plays, so its output could not be checked before the "
                      "file is deleted, and the job was not started. Please untick \"Delete source files\" to "
                      "convert it.",
                  MessageIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(app.Posix("go.job")));

    Find<QCheckBox>("chkDel")->setChecked(false);  // kept, it converts
    ClickGo();
    EXPECT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(starts.started.size(), 1u);
}

// Go makes the output folder only once every check has passed.
TEST_F(GoTest, EmptyListIsRefusedAndTheOutputFolderIsNotMade) {
    Start();
    SelectCodec("LAME");
    Find<QLineEdit>("txtPath")->setText(Q(app.Windows("made")));
    ClickGo();
    ExpectRefused("Nothing to do!", MessageIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(app.Posix("made")));

    AddThroughDialog({"a.wav"});
    ClickGo();
    EXPECT_TRUE(std::filesystem::is_directory(app.Posix("made")));
}

TEST_F(GoTest, EarlierScriptStaysWhenAJobIsRefused) {
    app.Write("go.bat", "old");
    Start();
    SelectCodec("FAAD");
    AddThroughDialog({"a.wav"});
    ClickGo();
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text, "Sorry, but a decoder can't process wave files.");
    EXPECT_EQ(app.Read("go.bat"), "old");
    EXPECT_TRUE(starts.started.empty());
}

TEST_F(GoTest, IntermediateWavThatExistsRefusesTheJob) {
    Start();
    OptionsControls(Options()).optInter->setChecked(true);
    SelectCodec("LAME");
    AddThroughDialog({"song.flac"});
    app.Write("music/song.wav", "precious");
    ClickGo();
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_NE(DialogSeams::Messages()[0].text.find("\"" + app.Posix("music/song.wav") + "\""),
              std::string::npos);
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists(app.Posix("go.bat")));
    EXPECT_TRUE(starts.started.empty());
    EXPECT_EQ(app.Read("music/song.wav"), "precious");

    // Without the file in the way the same job runs.
    std::filesystem::remove(app.Posix("music/song.wav"));
    DialogSeams::Reset();
    DialogSeams::SetAnswersOnly(true);
    ClickGo();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    EXPECT_EQ(starts.started.size(), 1u);
}

TEST_F(GoTest, ScriptThatCannotBeWrittenIsReportedAndNotStarted) {
    app.MakeFolder("go.bat");  // a folder in the way: no one can write the file
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    ClickGo();
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Warning);
    EXPECT_NE(DialogSeams::Messages()[0].text.find("go.bat"), std::string::npos);
    EXPECT_TRUE(starts.started.empty());
}

TEST_F(GoTest, ListFileThatCannotBeWrittenStopsTheTagger) {
    app.MakeFolder(Tmp() + "/Filelist.txt");
    Start();
    SelectCodec("Tag");
    AddThroughDialog({"a.mp3"});
    ClickGo();
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_NE(DialogSeams::Messages()[0].text.find("Filelist.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(app.Posix("go.bat")));
    EXPECT_TRUE(starts.started.empty());
}

// Not in the current folder instead, which may be anybody's.
TEST_F(GoTest, TaggerWithoutATemporaryFolderIsRefused) {
    platform.tempPath = "";
    Start();
    SelectCodec("Tag");
    AddThroughDialog({"a.mp3"});
    ClickGo();
    ExpectRefused("There is no temporary folder for Filelist.txt, so the job was not started.", MessageIcon::Warning);
    EXPECT_FALSE(std::filesystem::exists("Filelist.txt"));
}

TEST_F(GoTest, TaggerWritesItsListFileFirst) {
    Start();
    OptionsControls(Options()).chkClose->setChecked(false);  // a first start ticks it
    SelectCodec("Tag");
    AddThroughDialog({"a.mp3", "b.mp3"});
    ClickGo();
    const std::string music = app.Windows("music") + "\\";
    EXPECT_EQ(app.Read(Tmp() + "/Filelist.txt"), "\"" + music + "a.mp3\"\r\n\"" + music + "b.mp3\"\r\n\r\n");
    EXPECT_EQ(app.Read("go.bat"),
              Header("Tag") + "\"tag.exe\" @\"" + app.Windows(Tmp()) + "\\Filelist.txt\"\r\npause\r\n\r\n");
    EXPECT_EQ(starts.started.size(), 1u);
}

TEST_F(GoTest, QuickTimeRunsHiddenAndAFailedStartIsReported) {
    Start();
    SelectCodec("QuickTime");
    AddThroughDialog({"a.wav"});
    starts.succeeds = false;
    ClickGo();
    ASSERT_EQ(starts.started.size(), 1u);
    EXPECT_FALSE(starts.started[0].console);
    EXPECT_TRUE(std::filesystem::exists(app.Posix("go.bat")));
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text,
              "The job script " + app.Posix("go.bat") + " was written but could not be started.");
}

TEST_F(GoTest, TickedAddTagsTrimsTheTagFieldsEvenForARefusedJob) {
    Start();
    SelectCodec("LAME");
    OptionsControls(Options()).txtArtist->setText(QStringLiteral("  J. S. Bach \r\n"));
    OptionsControls(Options()).txtYear->setText(QStringLiteral(" 1723"));
    Find<QCheckBox>("chkTag")->setChecked(true);
    ClickGo();  // nothing listed: refused after the fields are trimmed
    EXPECT_EQ(OptionsControls(Options()).txtArtist->text(), QStringLiteral("J. S. Bach"));
    EXPECT_EQ(OptionsControls(Options()).txtYear->text(), QStringLiteral("1723"));

    Find<QCheckBox>("chkTag")->setChecked(false);
    OptionsControls(Options()).txtArtist->setText(QStringLiteral(" kept "));
    ClickGo();
    EXPECT_EQ(OptionsControls(Options()).txtArtist->text(), QStringLiteral(" kept "));
}

TEST_F(GoTest, HelpAndNEncodeWriteTheHelpScriptAndStartIt) {
    Start();
    SelectCodec("LAME");
    Find<QPushButton>("cmdHelp")->click();
    ASSERT_EQ(starts.started.size(), 1u);
    EXPECT_EQ(starts.started[0].scriptPath, app.Windows(Tmp()) + "\\help.bat");
    EXPECT_TRUE(starts.started[0].console);
    EXPECT_NE(app.Read(Tmp() + "/help.bat").find("\"lame.exe\" -? | more"), std::string::npos);

    // NEncode takes its settings in its own window, started when its box
    // gets the focus.
    SelectCodec("NEncode");
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Box("cmbnencode"), &focus);
    ASSERT_EQ(starts.started.size(), 2u);
    EXPECT_FALSE(starts.started[1].console);
    EXPECT_NE(app.Read(Tmp() + "/help.bat").find("\"nencode.exe\""), std::string::npos);
}

// A dropped folder tree goes into the same tree below the output folder:
// Go makes each album's folder before the script is written and carries
// its cover image over, leaving a file of that name that is already there.
TEST_F(GoTest, FolderTreeIsMirroredBelowTheOutputFolderWithItsCovers) {
    const std::string album1 = "music/Library/Artist A/Album 1/";
    const std::string album2 = "music/Library/Artist A/Album 2/";
    app.MakeFolder(album1);
    app.MakeFolder(album2);
    app.MakeFolder("out/Library/Artist A/Album 1");
    app.Write(album1 + "01 Intro.wav", TinyWav());
    app.Write(album1 + "folder.png", "theirs");
    app.Write("out/Library/Artist A/Album 1/folder.png", "mine");
    app.Write(album2 + "01 Intro.wav", TinyWav());
    app.Write(album2 + "COVER.JPG", "cover");
    app.Write(album2 + "back.jpg", "back");
    Start();
    SelectCodec("LAME");
    window->AddDroppedPaths({Q(app.Posix("music/Library"))});
    Find<QLineEdit>("txtPath")->setText(Q(app.Windows("out")));
    ClickGo();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    ASSERT_EQ(starts.started.size(), 1u);
    const std::string script = app.Read("go.bat");
    for (const char* album : {"Album 1", "Album 2"}) {
        const std::string out = app.Windows("out") + "\\Library\\Artist A\\" + album + "\\01 Intro.mp3";
        EXPECT_NE(script.find(" \"" + out + "\"\r\n"), std::string::npos) << album;
        EXPECT_TRUE(std::filesystem::is_directory(app.Posix("out/Library/Artist A/") + album));
    }
    EXPECT_EQ(script.find("\r\nmd "), std::string::npos);
    EXPECT_EQ(app.Read("out/Library/Artist A/Album 2/COVER.JPG"), "cover");
    EXPECT_FALSE(std::filesystem::exists(app.Posix("out/Library/Artist A/Album 2/back.jpg")));
    EXPECT_EQ(app.Read("out/Library/Artist A/Album 1/folder.png"), "mine");
}

// The journal names each block's source as the console's status shows it:
// by its path below the folder it was dropped with ("09 Track 9.flac" is in
// every album); a file added alone, or lying in the dropped folder itself,
// by its name.
TEST_F(GoTest, TheJournalNamesEachDroppedFileByItsPathBelowTheFolder) {
    for (const char* file : {"music/Library/Artist A/Album 1/01 Intro.wav", "music/Library/Artist A/Album 2/01 Intro.wav",
                             "music/Library/loose.wav"}) {
        std::filesystem::create_directories(std::filesystem::path(app.Posix(file)).parent_path());
        app.Write(file, TinyWav());
    }
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    window->AddDroppedPaths({Q(app.Posix("music/Library"))});
    Find<QLineEdit>("txtPath")->setText(Q(app.Windows("out")));
    ClickGo();
    ASSERT_EQ(starts.started.size(), 1u);
    const std::optional<journal::Journal> read = journal::ReadJournal(app.Read("go.job"));
    ASSERT_TRUE(read);
    std::map<std::string, std::string> shown;
    for (const journal::BlockPlan& block : read->plan.blocks) shown[block.source] = block.shownName;
    const std::string library = app.Windows("music") + "\\Library\\";
    EXPECT_EQ(shown, (std::map<std::string, std::string>{
                         {app.Windows("music") + "\\a.wav", ""},
                         {library + "Artist A\\Album 1\\01 Intro.wav", "Artist A\\Album 1\\01 Intro.wav"},
                         {library + "Artist A\\Album 2\\01 Intro.wav", "Artist A\\Album 2\\01 Intro.wav"},
                         {library + "loose.wav", ""}}));
}

// A folder without sub-folders, dropped, gives the very script the same
// files added one by one through the dialog give.
TEST_F(GoTest, FlatFolderDroppedGivesTheScriptOfFilesAddedOneByOne) {
    Start();
    SelectCodec("LAME");
    Find<QLineEdit>("txtPath")->setText(Q(app.Windows("out")));
    AddThroughDialog({"a.wav", "b.wav"});
    ClickGo();
    const std::string added = app.Read("go.bat");
    posix::JobLockClaim::Claim(app.Posix("go.lock"), "job");  // the first job ran and ended
    Find<QPushButton>("cmdClear")->click();
    std::filesystem::remove(app.Posix("go.bat"));
    window->AddDroppedPaths({Q(app.Posix("music"))});
    ClickGo();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    EXPECT_EQ(app.Read("go.bat"), added);
}

TEST_F(GoTest, FileListedTwiceIsNamedAsSuch) {
    Start();
    SelectCodec("LAME");
    Find<QLineEdit>("txtPath")->setText(Q(app.Windows("out")));
    AddThroughDialog({"a.wav", "b.wav", "a.wav"});
    ClickGo();
    ExpectRefused("The file \"" + app.Posix("music") +
                      "/a.wav\" is listed twice, so the job was not started. Please remove one of them from the "
                      "list.",
                  MessageIcon::Warning);
}

// Every typed form of a folder names the same one: the box shows it back in
// POSIX form (and the settings file stores that), the job gets its Z: form.
TEST_F(GoTest, TypedFolderFormsAreShownBackInPosixForm) {
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", app.Posix().c_str(), 1);
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    QLineEdit* box = Find<QLineEdit>("txtPath");
    for (const std::string& typed : {app.Windows("out"), app.Posix("out"), std::string("~/out"),
                                     std::string("~\\out")}) {
        box->setText(Q(typed));
        emit box->editingFinished();
        EXPECT_EQ(ToAnsi(box->text()), app.Posix("out")) << typed;
    }
    box->setText(QStringLiteral("~/out/"));
    ClickGo();
    EXPECT_TRUE(DialogSeams::Messages().empty());
    EXPECT_EQ(ToAnsi(box->text()), app.Posix("out") + "/");
    EXPECT_NE(app.Read("go.bat").find("\"" + app.Windows("out") + "\\a.mp3\""), std::string::npos);
    Close();
    EXPECT_NE(app.Read("Cadenzor.ini").find("frmMain.txtPath.Value=" + app.Posix("out") + "/\r\n"),
              std::string::npos);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

// A first start closes the console of a job that went well: no pause at the
// end of go.bat (cadenzor-cmd still waits for a key after a failure).
TEST_F(GoTest, AtAFirstStartTheConsoleOfAJobThatWentWellCloses) {
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    ClickGo();
    const std::string script = app.Read("go.bat");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.find("pause"), std::string::npos) << script;
    EXPECT_TRUE(script.ends_with("a.mp3\"\r\n\r\n")) << script;
}

// A folder stored in Z: form by an earlier version is shown in POSIX form
// and names the same folder in the job as before.
TEST_F(GoTest, AStoredZFolderIsShownInPosixFormAndWritesTheSameScript) {
    app.Write("Cadenzor.ini", "[Control Data]\r\nfrmMain.txtPath.Value=" + app.Windows("out") + "\\\r\n");
    Start();
    EXPECT_EQ(ToAnsi(Find<QLineEdit>("txtPath")->text()), app.Posix("out") + "/");
    SelectCodec("LAME");
    AddThroughDialog({"a.wav"});
    ClickGo();
    // Not a first start: the outputs are not tagged.
    EXPECT_EQ(app.Read("go.bat"), Header() + "\"lame.exe\" \"" + app.Windows("music") + "\\a.wav\" \"" +
                                      app.Windows("out") + "\\a.mp3\"\r\npause\r\n\r\n");
}

// A refusal of the job script core names the listed file by its POSIX path.
TEST_F(GoTest, TheCoresRefusalsNamePathsInPosixForm) {
    Start();
    SelectCodec("LAME");
    AddThroughDialog({"song.flac"});
    Find<QCheckBox>("chkDel")->setChecked(true);
    ClickGo();
    ExpectRefused("\"" + app.Posix("music/song.flac") +
                      "\" would be transcoded through a pipe, where a failing decoder goes unnoticed, and "
                      "then deleted. Please choose \"Use intermediate wav files when transcoding\" in "
                      "Options, or untick \"Delete source files\".",
                  MessageIcon::Information);
}

}  // namespace
}  // namespace cadenzor::testing
