#pragma once

// Runs a script through the interpreter inside a fresh temporary folder and
// captures what it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cmd/machine.h"

namespace cadenzor::cmd::testing_support {

struct ScriptResult {
    std::string out;
    std::string err;
    int errorLevel = 0;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the script text (lines as given, joined by the text itself) with
    // standard input from /dev/null. The folder is current while it runs.
    ScriptResult Run(const std::string& text, const std::string& stdinText = {},
                     Machine& machine = RealMachine());

    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The Windows form of a path inside the folder, such as Z:\tmp\x\a.wav.
    std::string WindowsPath(const std::string& name) const;

    std::filesystem::path folder_;

private:
    std::filesystem::path previousFolder_;
};

}  // namespace cadenzor::cmd::testing_support
