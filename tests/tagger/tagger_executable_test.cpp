// The cadenzor-tag executable, alone and in the lines the job scripts write,
// run by cadenzor-cmd with Windows paths.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/windows_paths.h"
#include "tagger/shell_command.h"

namespace cadenzor::tagger {
namespace {

namespace fs = std::filesystem;

// Fixture for running the built tagger and cadenzor-cmd as child processes. Each test gets a fresh
// folder of its own, and files are made and inspected through shell commands.
class TaggerExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder. remove_all first clears whatever an earlier interrupted run left there.
        folder_ = fs::temp_directory_path() / ("cadenzor-tag-exe-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        // The folder name matters: with the "A\N - T" scheme the job-script test expects
        // ARTIST=Some Artist to come from this folder.
        fs::create_directories(folder_ / "Some Artist");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A FLAC file of a short tone.
    fs::path Flac(const std::string& relative) {
        const fs::path path = folder_ / relative;
        const fs::path wave = folder_ / "tone.wav";
        // Both calls write tone.wav, and flac's -f lets it overwrite an existing file, so Flac can
        // be called several times in a row; each call leaves a 0.2 s, 440 Hz, mono, 16-bit tone at
        // the path.
        std::system(("sox -n -r 44100 -c 1 -b 16 '" + wave.string() + "' synth 0.2 sine 440").c_str());
        std::system(("flac --silent -f -o '" + path.string() + "' '" + wave.string() + "'").c_str());
        return path;
    }

    static std::string Tags(const fs::path& path) {
        // metaflac prints each tag as NAME=value on its own line, so a file's whole tag set
        // compares as one string.
        return Started("metaflac --export-tags-to=- '" + path.string() + "'").output;
    }

    Finished RunScript(const std::string& text) {
        const fs::path script = folder_ / "go.bat";
        // Binary mode keeps the \r\n line ends of the text unchanged, as a batch file has them.
        std::ofstream(script, std::ios::binary) << text;
        // 2>&1 folds the tagger's error lines into the captured output, where they appear among
        // the echo lines.
        return Started(std::string(CADENZOR_CMD_PATH) + " '" + script.string() + "' 2>&1");
    }

    fs::path folder_;
};

TEST_F(TaggerExecutable, HelpPrintsTheUsageOnStandardOutput) {
    const Finished run = Started(std::string(CADENZOR_TAG_PATH) + " --help 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can only match at the start, so this checks that the usage line opens
    // the output.
    EXPECT_EQ(run.output.rfind("Usage: cadenzor-tag [switches] FILE... | @LISTFILE\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("A artist, L album, N track number, T title, Y year,"), std::string::npos);
}

// The tagging step of a job block and the Tag codec's one line, as the job
// script writes them: quoted Windows paths, a quoted scheme, errorlevel.
TEST_F(TaggerExecutable, TheJobScriptsLinesTagThroughTheInterpreter) {
    const fs::path first = Flac("Some Artist/01 - First Song.flac");
    const fs::path second = Flac("Some Artist/02 - Second Song.flac");
    const std::string tagger = "\"" + std::string(CADENZOR_TAG_PATH) + "\"";
    // The second file is reached only through this list file and the @ prefix, in quotes with a
    // Windows path and \r\n.
    const std::string list = posix::ToWindowsPath((folder_ / "Filelist.txt").string());
    std::ofstream(folder_ / "Filelist.txt", std::ios::binary)
        << "\"" << posix::ToWindowsPath(second.string()) << "\"\r\n";
    const Finished run = RunScript(
        "@echo off\r\n"
        "echo.\r\n" +
        tagger + " --auto --scheme \"A\\N - T\" --nocheck --album \"Some Album\" --year \"1999\" \"" +
        posix::ToWindowsPath(first.string()) + "\"\r\n" + "if errorlevel 1 echo tagging failed\r\n" + tagger +
        " --genre 17 @\"" + list + "\"\r\n" + "if errorlevel 1 echo tag codec failed\r\n" + tagger +
        " --bogus\r\n" + "if errorlevel 1 echo refused\r\n");
    // "echo." gives the empty first line. Both tagging lines succeed, so their failure echoes stay
    // silent. The tagger prints POSIX paths. Only the --bogus line sets errorlevel, which prints
    // "refused".
    EXPECT_EQ(run.output,
              "\nTagged " + first.string() + "\nTagged " + second.string() +
                  "\ncadenzor-tag: unknown switch --bogus (--help lists the switches)\nrefused\n");
    // Title and track come from the file name through the scheme, with "01" stored as 1. Album and
    // year come from the switches.
    EXPECT_EQ(Tags(first),
              "ALBUM=Some Album\nARTIST=Some Artist\nDATE=1999\nTITLE=First Song\nTRACKNUMBER=1\n");
    // The number 17 becomes the genre name. No other tags appear because that line passes only
    // --genre.
    EXPECT_EQ(Tags(second), "GENRE=Rock\n");
}

}  // namespace
}  // namespace cadenzor::tagger
