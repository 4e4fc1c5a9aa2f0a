// The whole road on Linux: a WAV file added through the dialog, LAME chosen
// with its default path box, Go; the written go.bat is run to its end by
// cadenzor-cmd (in place of a console window) and Debian's lame makes the MP3.

#include <filesystem>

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

}  // namespace
}  // namespace cadenzor::testing
