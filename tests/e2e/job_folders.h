#pragma once

// A job as Go leaves it on POSIX, for tests that run it with Debian's
// programs: its folders (app, music, out, tmp) under the temporary folder,
// go.bat and go.job written as Go writes them, and cadenzor-cmd run on them.
// A folder may be put on a small file system of its own (tmpfs, as root).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jobscript/job_record.h"

namespace cadenzor::e2e {

class JobFoldersTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Music(const std::string& name) const { return root_ / "music" / name; }
    std::filesystem::path Out(const std::string& name) const { return root_ / "out" / name; }
    std::filesystem::path App(const std::string& name) const { return root_ / "app" / name; }
    std::filesystem::path Tmp(const std::string& name) const { return root_ / "tmp" / name; }

    // Puts the music folder, empty, on a file system of its own that holds
    // kib KiB; false where that cannot be done (not root).
    bool MountSmallMusicDisk(int kib);
    // Fills the music folder's disk up to `free` bytes left over.
    void FillMusicDisk(std::uintmax_t free);

    // The listed files of the music folder; outputs go to the out folder.
    JobRecord Record(const std::string& codec, const std::string& options,
                     const std::vector<std::string>& names) const;
    // An executable shell script in the app folder, and its Windows path.
    std::string WriteProgram(const std::string& name, const std::string& script) const;

    void WriteJob(const JobRecord& record) const;
    std::vector<std::string> CmdArguments() const;
    // Writes the job and runs it to its end; cadenzor-cmd's exit status.
    int Run(const JobRecord& record) const;
    std::string Log() const;

    // The names in a folder that begin with a dot.
    static std::vector<std::string> HiddenNames(const std::filesystem::path& folder);
    static std::string Contents(const std::filesystem::path& path);

    std::filesystem::path root_;

private:
    bool mounted_ = false;
};

}  // namespace cadenzor::e2e
