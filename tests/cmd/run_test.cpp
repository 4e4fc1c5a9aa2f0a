// cadenzor-cmd called in-process: its arguments and its standard descriptors.

#include "cmd/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace cadenzor::cmd {
namespace {

// What the descriptor received, read back from the start of its file.
std::string Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

TEST(CmdRun, WritesToTheDescriptorsItIsGiven) {
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "cadenzor-run-test.bat";
    std::ofstream(script, std::ios::binary) << "@echo off\r\necho hello\r\nexit /b 3\r\n";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const StdHandles io{0, fileno(out), fileno(err)};

    EXPECT_EQ(cmd::Run({script.string()}, io), 3);
    EXPECT_EQ(Contents(out), "hello\n");

    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } refused[] = {
        {{}, "Usage: cadenzor-cmd"},
        {{"--jobs", "0", script.string()}, "Usage: cadenzor-cmd"},
        {{"--jobs", "2x", script.string()}, "Usage: cadenzor-cmd"},
        {{"/no/such/script.bat"}, "The system cannot find the file specified."},
    };
    for (const auto& c : refused) {
        std::FILE* said = std::tmpfile();
        EXPECT_EQ(cmd::Run(c.arguments, {0, fileno(out), fileno(said)}), 1);
        EXPECT_EQ(Contents(said).rfind(c.message, 0), 0u) << c.message;
        std::fclose(said);
    }
    std::fclose(out);
    std::fclose(err);
    std::filesystem::remove(script);
}

}  // namespace
}  // namespace cadenzor::cmd
