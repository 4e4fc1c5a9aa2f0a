// A whole music library in one Go: a nested folder of FLAC albums dropped on
// the window, mirrored as MP3 below the output folder by cadenzor-cmd and
// Debian's programs, with tags, the embedded picture and the album cover
// carried over; a second Go converts only what changed.

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "audiolength/audio_length.h"
#include "dialogs/options_controls.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/options_dialog.h"
#include "platform/look_counting_platform.h"
#include "running_platform.h"

namespace cadenzor::testing {
namespace {

namespace fs = std::filesystem;

// What mutagen reads of an MP3: its artist, album and title, and how many
// pictures it holds.
std::string TagsOf(const std::string& path) {
    const std::string command = "/usr/bin/python3 -c \"import sys, mutagen.id3 as m; t = m.ID3(sys.argv[1]); "
                                "print(t['TPE1'], t['TALB'], t['TIT2'], len(t.getall('APIC')), sep='|')\" '" +
                                path + "' 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
        pclose(pipe);
    }
    return text;
}

class LibraryJobTest : public RealJobTest {
protected:
    // Library/<artist>/<album>/<file>.flac, tagged, from a second of tone.
    void MakeAlbumTrack(const std::string& artist, const std::string& album, const std::string& title,
                        const std::string& picture = {}) {
        const std::string folder = "Library/" + artist + "/" + album;
        fs::create_directories(app.Posix(folder));
        app.Write("tone.wav", SilentWav());
        std::string command = "flac -s -f -T 'ARTIST=" + artist + "' -T 'ALBUM=" + album + "' -T 'TITLE=" + title +
                              "' ";
        if (!picture.empty()) command += "--picture='3||front||" + picture + "' ";
        command += "-o '" + app.Posix(folder + "/" + title + ".flac") + "' '" + app.Posix("tone.wav") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::string Out(const std::string& path) const { return app.Posix("Out/Library/" + path); }
};

TEST_F(LibraryJobTest, ANestedLibraryIsMirroredWithItsTagsAndOnlyWhatChangedIsDoneAgain) {
    for (const char* program : {"flac", "lame"}) {
        if (!OnPath(program)) GTEST_SKIP() << program << " is not installed";
    }
    if (std::system("/usr/bin/python3 -c 'import mutagen' 2>/dev/null") != 0) GTEST_SKIP() << "no mutagen";
    // A one-pixel PNG for the embedded picture.
    const unsigned char pixel[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x00, 0x00, 0x01, 0x01, 0x00, 0x05, 0x18, 0xd8, 0x4e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    app.Write("pixel.png", std::string(reinterpret_cast<const char*>(pixel), sizeof pixel));
    MakeAlbumTrack("Artist A", "Album 1", "01 Intro");
    MakeAlbumTrack("Artist A", "Album 1", "02 Song");
    MakeAlbumTrack("Artist A", "Album 2", "01 Intro", app.Posix("pixel.png"));
    MakeAlbumTrack("Artist B", "Album 3", "01 Intro");
    app.Write("Library/Artist B/Album 3/cover.jpg", "a cover");
    app.MakeFolder("Out");

    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    window->AddDroppedPaths({Q(app.Posix("Library"))});
    Find<QLineEdit>("txtPath")->setText(Q(app.Posix("Out")));
    OptionsControls(Options()).chkSkip->setChecked(true);
    Find<QPushButton>("cmdGo")->click();

    ASSERT_TRUE(DialogSeams::Messages().empty()) << DialogSeams::Messages()[0].text;
    ASSERT_EQ(running.started.size(), 1u);
    EXPECT_EQ(running.exitStatus, 0);
    const std::vector<std::string> outputs{"Artist A/Album 1/01 Intro.mp3", "Artist A/Album 1/02 Song.mp3",
                                           "Artist A/Album 2/01 Intro.mp3", "Artist B/Album 3/01 Intro.mp3"};
    std::vector<fs::file_time_type> times;
    for (const std::string& output : outputs) {
        ASSERT_TRUE(fs::exists(Out(output))) << output;
        const auto length = audiolength::ContentLength(Out(output));
        ASSERT_TRUE(length) << output;
        EXPECT_NEAR(length->seconds, 0.5, 0.03) << output;
        times.push_back(fs::last_write_time(Out(output)));
    }
    EXPECT_EQ(TagsOf(Out(outputs[1])), "Artist A|Album 1|02 Song|0\n");
    EXPECT_EQ(TagsOf(Out(outputs[2])), "Artist A|Album 2|01 Intro|1\n") << "the embedded picture";
    EXPECT_EQ(app.Read("Out/Library/Artist B/Album 3/cover.jpg"), "a cover");

    Find<QPushButton>("cmdGo")->click();  // all up to date: no program runs
    ASSERT_EQ(DialogSeams::Messages().size(), 1u);
    EXPECT_EQ(DialogSeams::Messages()[0].text, "Every output is up to date.");
    EXPECT_EQ(running.started.size(), 1u);

    fs::last_write_time(app.Posix("Library/Artist A/Album 1/02 Song.flac"), fs::file_time_type::clock::now());
    Find<QPushButton>("cmdGo")->click();  // only the changed source
    ASSERT_EQ(running.started.size(), 2u);
    EXPECT_EQ(running.exitStatus, 0);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const bool redone = i == 1;
        EXPECT_EQ(fs::last_write_time(Out(outputs[i])) != times[i], redone) << outputs[i];
    }
}

// Ctrl+C in the middle of a library job: a real SIGINT to the real
// cadenzor-cmd while the third of four files converts. The encoder is a
// stand-in that copies its WAV, and on the third file writes part of its
// output, says so through a FIFO (which the test waits on, so "the middle"
// needs no timing) and then works on.
TEST_F(LibraryJobTest, AfterCtrlCTheNextGoRedoesExactlyTheUnfinishedFiles) {
    const std::vector<std::string> sources{"Artist A/Album 1/01 Intro.wav", "Artist A/Album 1/02 Song.wav",
                                           "Artist B/Album 2/03 Outro.wav", "Artist B/Album 2/04 Coda.wav"};
    for (const std::string& source : sources) {
        app.MakeFolder(fs::path("Library/" + source).parent_path().string());
        app.Write("Library/" + source, SilentWav());
    }
    app.MakeFolder("Out");
    const std::string started = app.Posix("started");
    ASSERT_EQ(mkfifo(started.c_str(), 0600), 0);
    const std::string converted = app.Posix("converted");
    // Its last two arguments are the WAV and the output.
    app.Write("lame", "#!/bin/sh\n"
                      "for output; do wav=$last; last=$output; done\n"
                      "echo \"$wav\" >> '" + converted + "'\n"
                      "case \"$wav\" in *'03 Outro.wav') if [ -p '" + started + "' ]; then\n"
                      "  head -c 100 \"$wav\" > \"$output\"\n"
                      "  echo started > '" + started + "'\n"
                      "  exec sleep 60\n"
                      "fi;; esac\n"
                      "exec cp \"$wav\" \"$output\"\n");
    fs::permissions(app.Posix("lame"), fs::perms::owner_all);

    Start();
    SelectCodec("LAME");
    Box("cmblame")->setEditText(QStringLiteral("--silent"));
    Find<QCheckBox>("chkTag")->setChecked(false);
    Locations().PathBox("lame")->setText(Q(app.Posix("lame")));
    window->AddDroppedPaths({Q(app.Posix("Library"))});
    Find<QLineEdit>("txtPath")->setText(Q(app.Posix("Out")));
    OptionsControls(Options()).chkSkip->setChecked(true);
    bool interrupted = false;
    running.whileRunning = [&](pid_t interpreter) {
        // Opened without blocking, so that a job that never gets there fails
        // the test instead of hanging it.
        const int fifo = open(started.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        pollfd ready{fifo, POLLIN, 0};
        interrupted = poll(&ready, 1, 60000) == 1;
        close(fifo);
        kill(interpreter, SIGINT);
    };
    Find<QPushButton>("cmdGo")->click();
    ASSERT_TRUE(DialogSeams::Messages().empty()) << DialogSeams::Messages()[0].text;
    ASSERT_TRUE(interrupted) << app.Read("go.bat");
    EXPECT_EQ(running.exitStatus, 128 + SIGINT);
    const auto output = [&](std::size_t i) {
        return "Out/Library/" + fs::path(sources[i]).replace_extension(".mp3").string();
    };
    std::vector<fs::file_time_type> times;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(app.Read(output(i)), SilentWav()) << sources[i];
        times.push_back(fs::last_write_time(app.Posix(output(i))));
    }

    running.whileRunning = nullptr;
    fs::remove(converted);
    fs::remove(started);  // the stand-in now converts every file
    Find<QPushButton>("cmdGo")->click();
    ASSERT_TRUE(DialogSeams::Messages().empty()) << DialogSeams::Messages()[0].text;
    ASSERT_EQ(running.started.size(), 2u);
    EXPECT_EQ(running.exitStatus, 0);
    EXPECT_EQ(app.Read("converted"),
              app.Posix("Library/" + sources[2]) + "\n" + app.Posix("Library/" + sources[3]) + "\n")
        << "only the interrupted file and the one never started";
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(fs::last_write_time(app.Posix(output(i))), times[i]) << sources[i];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(app.Read(output(i)), SilentWav()) << sources[i];
}

// Counts every look the window takes at a file or folder of the tree.
using LookCountingPlatform = LookCounting<TestPlatform>;

// Go's start checks (no file twice, no output over a source, no file where
// a folder must be, whether each output is up to date) look at each source,
// output and folder once, however many files a folder holds: the library's
// cost stays a stat per file.
class GoLooksTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        counting.appFolder = platform.appFolder;
        SetCurrentPlatform(&counting);
    }
    LookCountingPlatform counting;
};

TEST_F(GoLooksTest, EachSourceOutputAndFolderIsLookedAtOnce) {
    for (const char* artist : {"Artist A", "Artist B"})
        for (const char* album : {"Album 1", "Album 2"}) {
            const std::string folder = std::string("Library/") + artist + "/" + album + "/";
            app.MakeFolder(folder);
            for (const char* track : {"01 Intro.wav", "02 Song.wav", "03 Outro.wav"}) app.Write(folder + track, "");
        }
    app.MakeFolder("Out/Library/Artist A/Album 1");
    app.Write("Out/Library/Artist A/Album 1/02 Song.mp3", "an earlier output");  // one output exists
    app.MakeFolder("Out/Library/Artist B");                                      // one folder is there

    Start();
    SelectCodec("LAME");
    window->AddDroppedPaths({Q(app.Posix("Library"))});
    Find<QLineEdit>("txtPath")->setText(Q(app.Posix("Out")));
    OptionsControls(Options()).chkSkip->setChecked(true);  // every output's stamp is asked for too
    counting.looks.clear();
    Find<QPushButton>("cmdGo")->click();

    ASSERT_TRUE(DialogSeams::Messages().empty()) << DialogSeams::Messages()[0].text;
    ASSERT_EQ(starts.started.size(), 1u);
    std::size_t treeLooks = 0;
    for (const auto& [path, count] : counting.looks) {
        if (path.starts_with(app.Windows("Library")) || path.starts_with(app.Windows("Out"))) {
            ++treeLooks;
            EXPECT_EQ(count, 1) << path;
        }
    }
    // 12 sources, the 3 outputs whose album folder is there (nothing is
    // looked for in a missing folder), and at most the 7 source and 7
    // output folders, and the 7 folders of the dropped folder's walk, which
    // Go takes again for files added or removed since the drop.
    EXPECT_GE(treeLooks, 15u);
    EXPECT_LE(treeLooks, 15u + 14u + 7u);
    EXPECT_EQ(counting.looks.count(app.Windows("Out/Library/Artist B/Album 1/01 Intro.mp3")), 0u);
}

}  // namespace
}  // namespace cadenzor::testing
