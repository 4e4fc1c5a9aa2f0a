// The whole road on Linux: a WAV file added through the dialog, LAME chosen
// with its default path box, Go; the written go.bat is run to its end by
// cadenzor-cmd (in place of a console window) and Debian's lame makes the MP3.

#include <QLineEdit>
#include <filesystem>

#include "dialogs/options_controls.h"
#include "dialogs/options_dialog.h"
#include "running_platform.h"

namespace cadenzor::testing {
namespace {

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

}  // namespace
}  // namespace cadenzor::testing
