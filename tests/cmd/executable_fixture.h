#pragma once

// Runs the cadenzor-cmd executable on scripts in a fresh temporary folder
// and captures what it prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jobscript/job_script_parts.h"

namespace cadenzor::cmd::testing_support {

struct Finished {
    int status = 0;
    std::string output;  // standard output and error together
};

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file inside the folder; executable files get mode 0755.
    void Write(const std::string& name, const std::string& text, bool executable = false);
    bool Exists(const std::string& name) const;
    std::string Read(const std::string& name) const;
    // The Windows form of a path inside the folder, such as Z:\tmp\x\go.bat.
    std::string WindowsPath(const std::string& name) const;
    // The folder itself in Windows form, for "cd".
    std::string WindowsFolder() const;

    // Runs cadenzor-cmd (or another copy of it) with the arguments, its
    // standard input reading stdinText.
    Finished Start(const std::vector<std::string>& arguments, const std::string& stdinText = {},
                   const std::string& executable = CADENZOR_CMD_PATH);

    std::filesystem::path folder_;
};

// The line go.bat puts between file blocks, and what a terminal shows of it.
inline const std::string kSeparator(kSeparatorLine);
inline const std::string kRule = kSeparator.substr(5);

}  // namespace cadenzor::cmd::testing_support
