#pragma once

// Jobs as Go starts them, under the job journal: go.bat and go.job side by
// side in a data folder, run by cadenzor-cmd, with sources in "music" and
// outputs in "out" under a fresh folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "cmd/process_launch.h"
#include "e2e_fixture.h"
#include "jobscript/build_job_script.h"
#include "jobscript/job_files.h"
#include "journal/job_plan.h"
#include "journal/journal.h"
#include "platform/posix/windows_paths.h"

extern char** environ;

namespace cadenzor::e2e {

inline std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GuardedJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() / ("cadenzor_guard_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(root_);
        for (const char* folder : {"app", "music", "out", "tmp"}) fs::create_directories(root_ / folder);
    }
    void TearDown() override {
        if (mounted_) umount2((root_ / "out").c_str(), MNT_DETACH);
        if (!HasFailure()) fs::remove_all(root_);
    }

    fs::path Music(const std::string& name) const { return root_ / "music" / name; }
    fs::path Out(const std::string& name) const { return root_ / "out" / name; }
    // go.bat in a data folder, "app" unless another is named.
    fs::path Script(const std::string& app = "app") const { return root_ / app / "go.bat"; }

    // The output folder on a file system of its own that holds kib KiB.
    bool MountSmallDisk(int kib) {
        const std::string options = "size=" + std::to_string(kib) + "k";
        mounted_ = mount("tmpfs", (root_ / "out").c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted_;
    }

    JobRecord Record(const std::string& codec, const std::string& options, const std::vector<std::string>& names,
                     bool outputFolder = true) const {
        return GuardedJobRecord(root_, codec, options, names, outputFolder);
    }

    // The record of a job Go starts from another data folder.
    JobRecord InDataFolder(JobRecord record, const std::string& app) const {
        fs::create_directories(root_ / app);
        record.appFolder = posix::ToWindowsPath((root_ / app).string());
        return record;
    }

    fs::path ScriptOf(const JobRecord& record) const {
        return fs::path(posix::ToPosixPath(record.appFolder).value_or("")) / "go.bat";
    }

    // Writes go.bat and go.job as Go does, into the record's data folder;
    // change, when given, edits the script's text first.
    void WriteJob(const JobRecord& record, const std::function<void(std::string&)>& change = {}) {
        const JobOutcome outcome = BuildJobScript(record);
        ASSERT_FALSE(outcome.Refused()) << outcome.refusal->message;
        std::string text = outcome.scriptText;
        if (change) change(text);
        const fs::path script = ScriptOf(record);
        std::ofstream(script, std::ios::binary) << text << "\r\n";
        std::ofstream(journal::JournalPathFor(script.string()), std::ios::binary)
            << journal::PlanText(journal::PlanFor(JobFiles(record), text));
    }

    std::vector<std::string> CmdArguments(const std::vector<std::string>& options = {},
                                          const std::string& app = "app") const {
        std::vector<std::string> argv{CADENZOR_CMD_PATH};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(posix::ToWindowsPath(Script(app).string()));
        return argv;
    }

    // Starts cadenzor-cmd in the background, its output going to log.
    pid_t StartCmd(const std::vector<std::string>& argv, const fs::path& log) const {
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
        const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const pid_t pid = cmd::StartProgram(argv[0], argv, environment, {nothing, logFd, logFd});
        close(logFd);
        close(nothing);
        return pid;
    }

    int Run(const JobRecord& record, const std::vector<std::string>& options = {}) {
        WriteJob(record);
        return e2e::RunProgram(CmdArguments(options), root_ / "go.log");
    }

    std::string Log() const { return Contents(root_ / "go.log"); }

    std::optional<journal::Journal> Journal(const std::string& app = "app") const {
        return journal::ReadJournal(Contents(journal::JournalPathFor(Script(app).string())));
    }

    // A source of the given length made by a Debian encoder from a tone.
    void MakeSource(const fs::path& path, const std::vector<std::string>& encoder, double seconds) {
        const fs::path tone = root_ / "tmp" / "tone.wav";
        WriteWav(tone, 44100, 2, seconds);
        std::vector<std::string> argv;
        for (const std::string& argument : encoder)
            argv.push_back(argument == "@in" ? tone.string() : argument == "@out" ? path.string() : argument);
        ASSERT_EQ(e2e::RunProgram(argv, root_ / "tool.log"), 0);
        fs::remove(tone);
    }

    fs::path root_;
    bool mounted_ = false;
};

// Waits until a stand-in program says it got so far; false after a minute.
inline bool AwaitFile(const fs::path& path) {
    for (int i = 0; i < 3000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(path);
}

}  // namespace cadenzor::e2e
