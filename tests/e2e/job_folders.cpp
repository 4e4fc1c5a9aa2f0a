/*
 * Sets up a folder tree under the temporary folder for each test, writes a job's go.bat and its
 * journal plan beside it, and runs cadenzor-cmd on that script. SetUp makes the root with its app,
 * music, out and tmp folders. A test may then mount a small tmpfs on music and fill it, build a
 * JobRecord, and call Run, which writes the job first and keeps the interpreter's output in
 * go.log. TearDown unmounts any disk before it removes the tree, and keeps the tree when the test
 * failed.
 */
#include "job_folders.h"

#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "e2e_fixture.h"
#include "jobscript/build_job_script.h"
#include "jobscript/job_files.h"
#include "journal/job_plan.h"
#include "platform/posix/windows_paths.h"

namespace cadenzor::e2e {

void JobFoldersTest::SetUp() {
    // Parameterized tests are named like Case/0, so each slash becomes an underscore to make the
    // name one folder name; the process id keeps two test binaries running at once apart.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string safeName = name;
    for (char& c : safeName) {
        if (c == '/') c = '_';
    }
    root_ = fs::temp_directory_path() / ("cadenzor_job_" + std::to_string(getpid()) + "_" + safeName);
    // Clears anything left from an earlier failed run, whose tree TearDown kept.
    fs::remove_all(root_);
    for (const char* folder : {"app", "music", "out", "tmp"}) fs::create_directories(root_ / folder);
}

void JobFoldersTest::TearDown() {
    // A lazy unmount, so it goes through even while a file on the small disk is still open.
    if (mounted_) umount2((root_ / "music").c_str(), MNT_DETACH);
    // A failed test's folders stay behind to be inspected.
    if (!HasFailure()) fs::remove_all(root_);
}

bool JobFoldersTest::MountSmallMusicDisk(int kib) {
    const std::string options = "size=" + std::to_string(kib) + "k";
    // Mounting needs root; on failure mounted_ stays false, so TearDown does not unmount and the
    // caller can skip.
    mounted_ = mount("tmpfs", (root_ / "music").c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
}

void JobFoldersTest::FillMusicDisk(std::uintmax_t free) {
    const fs::path filler = Music("filler");
    {
        // Whole pages, until the disk takes no more.
        std::ofstream file(filler, std::ios::binary);
        const std::string page(4096, 'x');
        // Writes 4096-byte pages until a write or a flush fails, which means the file system is
        // full.
        while (file.write(page.data(), page.size()) && file.flush()) {
        }
    }
    // Rounds down to whole pages and then gives back `free` bytes: 10000 bytes written with free
    // 4096 become 8192, then a 4096-byte filler.
    const std::uintmax_t size = fs::file_size(filler) / 4096 * 4096;
    ASSERT_GE(size, free) << "the disk is too small to leave that much";
    fs::resize_file(filler, size - free);
}

JobRecord JobFoldersTest::Record(const std::string& codec, const std::string& options,
                                 const std::vector<std::string>& names) const {
    return e2e::GuardedJobRecord(root_, codec, options, names);
}

std::string JobFoldersTest::WriteProgram(const std::string& name, const std::string& script) const {
    std::ofstream(App(name)) << script;
    fs::permissions(App(name), fs::perms::owner_all);
    return posix::ToWindowsPath(App(name).string());
}

void JobFoldersTest::WriteJob(const JobRecord& record) const {
    const JobOutcome outcome = BuildJobScript(record);
    ASSERT_FALSE(outcome.Refused()) << outcome.refusal->message;
    const fs::path script = App("go.bat");
    // The script's text gets one more CRLF at its end, as a batch file's lines end.
    std::ofstream(script, std::ios::binary) << outcome.scriptText << "\r\n";
    // The journal plan goes under the path JournalPathFor derives from the script, built from the
    // same record's files and script text.
    std::ofstream(journal::JournalPathFor(script.string()), std::ios::binary)
        << journal::PlanText(journal::PlanFor(JobFiles(record), outcome.scriptText));
}

std::vector<std::string> JobFoldersTest::CmdArguments() const {
    return {CADENZOR_CMD_PATH, posix::ToWindowsPath(App("go.bat").string())};
}

int JobFoldersTest::Run(const JobRecord& record) const {
    WriteJob(record);
    return RunProgram(CmdArguments(), root_ / "go.log");
}

std::string JobFoldersTest::Log() const { return Contents(root_ / "go.log"); }

std::vector<std::string> JobFoldersTest::HiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.')) names.push_back(name);
    }
    return names;
}

std::string JobFoldersTest::Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace cadenzor::e2e
