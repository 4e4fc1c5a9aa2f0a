// The whole road on Linux: a WAV file added through the dialog, LAME chosen
// with its default path box, Go; the written go.bat is run to its end by
// cadenzor-cmd (in place of a console window) and Debian's lame makes the MP3.

#include <QLineEdit>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "audiolength/audio_length.h"
#include "dialogs/options_controls.h"
#include "dialogs/options_dialog.h"
#include "running_platform.h"

namespace cadenzor::testing {
namespace {

namespace fs = std::filesystem;

using LameJobTest = RealJobTest;

TEST_F(LameJobTest, GoWithLameTurnsAWavFileIntoAnMp3) {
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.Write("song.wav", SilentWav());
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    DialogSeams::QueueOpenAnswer({app.Posix("song.wav")});
    Find<QPushButton>("cmdAdd")->click();
    Find<QPushButton>("cmdGo")->click();

    EXPECT_TRUE(DialogSeams::Messages().empty());
    ASSERT_EQ(running.started.size(), 1u);
    EXPECT_EQ(running.exitStatus, 0);
    ASSERT_TRUE(std::filesystem::exists(app.Posix("song.mp3")));
    EXPECT_GT(std::filesystem::file_size(app.Posix("song.mp3")), 0u);
}

// With "Skip files whose output is up to date", a second Go converts only
// what changed since the job before, as that job's journal tells.
TEST_F(LameJobTest, ASecondGoSkipsWhatIsUpToDate) {
    namespace fs = std::filesystem;
    if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
    app.MakeFolder("out");
    app.Write("a.wav", SilentWav());
    app.Write("b.wav", SilentWav());
    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    DialogSeams::QueueOpenAnswer({app.Posix("a.wav"), app.Posix("b.wav")});
    Find<QPushButton>("cmdAdd")->click();
    Find<QLineEdit>("txtPath")->setText(Q(app.Posix("out")));
    ASSERT_NE(OptionsControls(Options()).chkSkip, nullptr);
    OptionsControls(Options()).chkSkip->setChecked(true);
    auto go = [this] { Find<QPushButton>("cmdGo")->click(); };

    go();  // nothing known yet: both are converted
    ASSERT_EQ(running.started.size(), 1u);
    ASSERT_EQ(running.exitStatus, 0);
    const auto aTime = fs::last_write_time(app.Posix("out/a.mp3"));
    const auto bTime = fs::last_write_time(app.Posix("out/b.mp3"));

    go();  // both up to date: no script, no program
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text, "Every output is up to date.");
    EXPECT_EQ(DialogSeams::Messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(running.started.size(), 1u);
    EXPECT_EQ(fs::last_write_time(app.Posix("out/a.mp3")), aTime);

    // A source changed after its output was made is converted again, alone.
    fs::last_write_time(app.Posix("b.wav"), fs::file_time_type::clock::now());
    ASSERT_GT(fs::last_write_time(app.Posix("b.wav")), bTime);
    go();
    ASSERT_EQ(running.started.size(), 2u);
    EXPECT_EQ(running.exitStatus, 0);
    EXPECT_EQ(fs::last_write_time(app.Posix("out/a.mp3")), aTime);
    EXPECT_NE(app.Read("go.bat").find("b.wav"), std::string::npos);
    EXPECT_EQ(app.Read("go.bat").find("a.wav"), std::string::npos);
    EXPECT_NE(app.Read("go.job").find("skipped\t1\t2\n"), std::string::npos);

    go();  // what the skipping job did not touch is still known
    EXPECT_EQ(DialogSeams::Messages().size(), 2u);
    EXPECT_EQ(running.started.size(), 2u);

    OptionsControls(Options()).chkSkip->setChecked(false);
    go();  // unticked: the whole list again
    ASSERT_EQ(running.started.size(), 3u);
    EXPECT_NE(app.Read("go.bat").find("a.wav"), std::string::npos);
}


// With skip ticked, an output counts as up to date only when it was made
// from the source as it is now by the block Go would write now. Each Go
// runs the real lame; how long an MP3 plays tells which source it was made
// from.
class SkipJobTest : public RealJobTest {
protected:
    void SetUp() override {
        RealJobTest::SetUp();
        if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
        app.MakeFolder("out");
        Start();
        SelectCodec("LAME");
        Box("cmblame")->setEditText(QStringLiteral("--silent"));
        Find<QLineEdit>("txtPath")->setText(Q(app.Posix("out")));
        OptionsControls(Options()).chkSkip->setChecked(true);
    }
    // Lists the files alone and presses Go; whether a job was started.
    bool ListAndGo(const std::vector<std::string>& names) {
        const std::size_t before = running.started.size();
        Find<QPushButton>("cmdClear")->click();
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(app.Posix(name));
        DialogSeams::QueueOpenAnswer(paths);
        Find<QPushButton>("cmdAdd")->click();
        Find<QPushButton>("cmdGo")->click();
        return running.started.size() > before && running.exitStatus == 0;
    }
    // What Go said last, if anything.
    static std::string Said() {
        return DialogSeams::Messages().empty() ? "nothing" : DialogSeams::Messages().back().text;
    }
    double Seconds(const std::string& name) const {
        const auto length = audiolength::ContentLength(app.Posix(name));
        return length ? length->seconds : -1;
    }
    // Dates a file a day before the given one.
    void DateBefore(const std::string& name, const std::string& other) {
        fs::last_write_time(app.Posix(name), fs::last_write_time(app.Posix(other)) - std::chrono::hours(24));
    }
};

TEST_F(SkipJobTest, ASourceReplacedByALongerOneWithAnOlderTimeIsConvertedAgain) {
    app.Write("Track01.wav", SilentWav(1));
    ASSERT_TRUE(ListAndGo({"Track01.wav"}));
    EXPECT_NEAR(Seconds("out/Track01.mp3"), 1, 0.05);

    // A longer rip moved over the source, with a time from before the first
    // job, as mv, unzip and cp -p keep it.
    app.Write("rip.wav", SilentWav(3));
    DateBefore("rip.wav", "out/Track01.mp3");
    fs::rename(app.Posix("rip.wav"), app.Posix("Track01.wav"));
    EXPECT_TRUE(ListAndGo({"Track01.wav"})) << Said();
    EXPECT_NEAR(Seconds("out/Track01.mp3"), 3, 0.05);
}

TEST_F(SkipJobTest, AnotherSourceOfTheSameNameIntoTheSameFolderIsConverted) {
    app.MakeFolder("cd1");
    app.MakeFolder("cd2");
    app.Write("cd1/Track01.wav", SilentWav(1));
    app.Write("cd2/Track01.wav", SilentWav(3));
    ASSERT_TRUE(ListAndGo({"cd1/Track01.wav"}));
    EXPECT_NEAR(Seconds("out/Track01.mp3"), 1, 0.05);

    DateBefore("cd2/Track01.wav", "out/Track01.mp3");  // ripped before CD 1 was converted
    EXPECT_TRUE(ListAndGo({"cd2/Track01.wav"})) << Said();
    EXPECT_NEAR(Seconds("out/Track01.mp3"), 3, 0.05);
}

// A chmod changes the source's change time only, and ticking "Delete source
// files" adds lines that only guard the deletion: neither converts again
// (and a skipped source is not deleted).
TEST_F(SkipJobTest, NeitherAChangedModeNorDeleteTickedAloneConvertsAgain) {
    app.Write("a.wav", SilentWav(1));
    ASSERT_TRUE(ListAndGo({"a.wav"}));
    const auto made = fs::last_write_time(app.Posix("out/a.mp3"));

    fs::permissions(app.Posix("a.wav"), fs::perms::owner_read | fs::perms::owner_write);
    Find<QCheckBox>("chkDel")->setChecked(true);
    EXPECT_FALSE(ListAndGo({"a.wav"}));
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text, "Every output is up to date.");
    EXPECT_EQ(fs::last_write_time(app.Posix("out/a.mp3")), made);
    EXPECT_TRUE(fs::exists(app.Posix("a.wav")));
}

// The journal as a Cadenzor wrote it before outputs said what they were made
// from: its block, known and wrote lines end after the source or the path.
std::string EarlierFormat(const std::string& journal) {
    std::istringstream lines(journal);
    std::string earlier;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        const bool block = fields[0] == "block" || fields[0] == "wrote";
        const std::size_t kept = fields[0] == "known" ? 4 : block ? 5 : fields.size();
        for (std::size_t i = 0; i < std::min(kept, fields.size()); ++i) earlier += (i > 0 ? "\t" : "") + fields[i];
        earlier += "\n";
    }
    return earlier;
}

TEST_F(SkipJobTest, AnotherOptionsLineOrAJournalOfTheEarlierFormatConvertsAgain) {
    app.Write("a.wav", SilentWav(1));
    ASSERT_TRUE(ListAndGo({"a.wav"}));
    const auto first = app.Read("out/a.mp3");

    Box("cmblame")->setEditText(QStringLiteral("--silent -b 32"));
    EXPECT_TRUE(ListAndGo({"a.wav"})) << Said();
    EXPECT_TRUE(app.Read("out/a.mp3") != first) << "made by the new options line";
    EXPECT_FALSE(ListAndGo({"a.wav"})) << "up to date again";

    app.Write("go.job", EarlierFormat(app.Read("go.job")));
    EXPECT_TRUE(ListAndGo({"a.wav"})) << Said();
}

}  // namespace
}  // namespace cadenzor::testing
