// The data folder of a run (Cadenzor.ini, go.bat, Presets), and the two
// facts it rests on: the user's own folder and whether a folder may be
// written, the latter checked as an unprivileged user since root may write
// anything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "platform/posix/posix_platform.h"
#include "platform/data_folder_facts.h"
#include "platform/temp_folder.h"
#include "platform/unprivileged.h"

namespace cadenzor::testing {
namespace {

// Sets an environment variable (or removes it, for nothing) until the end
// of the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The real platform in a program folder of the test's choosing.
class PlacedPlatform : public PosixPlatform {
public:
    std::string programFolder;
    std::string ExecutableFolder() override { return programFolder; }
};

// The rule alone: every fact given.
using FactsPlatform = DataFolderFacts<PlacedPlatform>;

TEST(DataFolder, OnlyAPortableCopyKeepsItsFilesBesideIt) {
    // A copy is portable when it is not installed, its folder may be
    // written, and it is portable by the system's rule: always on Windows,
    // on POSIX only when its folder already holds Cadenzor.ini (a copy run
    // from its build folder is not).
    struct Case {
        const char* copy;
        bool installed;
        bool writable;
        bool holdsSettings;
        bool windowsRule;
        bool userKnown;
        bool perUser;
    };
    const Case cases[] = {
        {"portable by its settings", false, true, true, false, true, false},
        {"new copy", false, true, false, false, true, true},
        {"new copy, Windows", false, true, false, true, true, false},
        {"read-only", false, false, true, true, true, true},
        {"installed", true, true, true, true, true, true},
        {"installed, read-only", true, false, true, false, true, true},
        // Nowhere better to go.
        {"read-only, no home", false, false, true, true, false, false},
        {"installed, no home", true, true, false, false, false, false},
        {"new copy, no home", false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        TempFolder temp;
        temp.MakeFolder("usr/bin");
        std::filesystem::create_directory_symlink("usr/bin", temp.Posix("bin"));
        if (c.holdsSettings) temp.Write("usr/bin/Cadenzor.ini", "");
        FactsPlatform platform;
        platform.programFolder = temp.Windows("usr/bin");
        platform.installedFolder = c.installed ? temp.Windows("bin") : temp.Windows("usr/local/bin");
        platform.userFolder = c.userKnown ? temp.Windows("home/.config/Cadenzor") : "";
        platform.executableFolderWritable = c.writable;
        platform.portableWithoutSettings = c.windowsRule;
        const std::string expected = c.perUser ? platform.userFolder : platform.programFolder;
        EXPECT_EQ(platform.DataFolder(), expected);
        // Made at once, its missing parents too; nothing is made for a
        // portable copy.
        EXPECT_EQ(std::filesystem::is_directory(temp.Posix("home/.config/Cadenzor")), c.perUser);
    }
}

TEST(DataFolder, DecidedOnceForTheRun) {
    TempFolder temp;
    temp.Write("Cadenzor.ini", "");
    FactsPlatform platform;
    platform.programFolder = temp.Windows();
    platform.userFolder = temp.Windows("user");
    EXPECT_EQ(platform.DataFolder(), temp.Windows());
    // The folder turning read-only later does not part the files.
    platform.executableFolderWritable = false;
    EXPECT_EQ(platform.DataFolder(), temp.Windows());
    EXPECT_EQ(platform.writeChecks, 1);
}

TEST(DataFolder, UserFolderFollowsTheConfigurationFolder) {
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/conf", "/home/u", "Z:\\srv\\conf\\Cadenzor"},
        {std::nullopt, "/home/u", "Z:\\home\\u\\.config\\Cadenzor"},
        {"", "/home/u", "Z:\\home\\u\\.config\\Cadenzor"},
        // Only an absolute path counts.
        {"conf", "/home/u", "Z:\\home\\u\\.config\\Cadenzor"},
        {"/srv/conf", std::nullopt, "Z:\\srv\\conf\\Cadenzor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgConfigHome.value_or("(unset)"));
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(PosixPlatform().UserDataFolder(), c.expected);
    }
    // Without $HOME, the user database's home folder.
    ScopedVariable xdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedVariable home("HOME", std::nullopt);
    EXPECT_NE(PosixPlatform().UserDataFolder().find("\\.config\\Cadenzor"), std::string::npos);
}

// The real checks, by a user who may write only what is given to it.
TEST(DataFolder, ReadOnlyProgramFolderSendsTheFilesToTheUserFolder) {
    TempFolder temp;
    temp.MakeFolder("readonly");
    temp.MakeFolder("mine");
    temp.MakeFolder("config");
    temp.MakeFolder("built");
    temp.Write("readonly/Cadenzor.ini", "");
    temp.Write("mine/Cadenzor.ini", "");
    ASSERT_TRUE(GiveToUnprivileged(temp.Posix("mine")));
    ASSERT_TRUE(GiveToUnprivileged(temp.Posix("config")));
    ASSERT_TRUE(GiveToUnprivileged(temp.Posix("built")));
    ::chmod(temp.Posix("readonly").c_str(), 0755);
    ::chmod(temp.Posix().c_str(), 0755);
    ScopedVariable xdg("XDG_CONFIG_HOME", temp.Posix("config"));

    EXPECT_TRUE(AsUnprivileged([&] {
        PlacedPlatform platform;
        platform.programFolder = temp.Windows("readonly");
        return !platform.CanWriteFolder(temp.Windows("readonly")) && platform.CanWriteFolder(temp.Windows("mine")) &&
               !platform.CanWriteFolder(temp.Windows("missing")) &&
               platform.DataFolder() == temp.Windows("config/Cadenzor") &&
               std::filesystem::is_directory(temp.Posix("config/Cadenzor"));
    }));
    EXPECT_TRUE(AsUnprivileged([&] {
        PlacedPlatform platform;
        platform.programFolder = temp.Windows("mine");
        return platform.DataFolder() == temp.Windows("mine");
    }));
    // A copy run where it was built, with no settings of its own there yet,
    // keeps them where the user's settings live.
    EXPECT_TRUE(AsUnprivileged([&] {
        PlacedPlatform platform;
        platform.programFolder = temp.Windows("built");
        return platform.DataFolder() == temp.Windows("config/Cadenzor") &&
               !std::filesystem::exists(temp.Posix("built/Cadenzor.ini"));
    }));
}

}  // namespace
}  // namespace cadenzor::testing
