/*
 * Tests how Windows-style arguments from job scripts become POSIX paths and program files.
 * MapArgument rewrites Z: and backslash-rooted paths wherever they sit in an argument. The
 * wildcard, existence and folder helpers are run against real files in a per-process temporary
 * folder, with the base folder always passed explicitly. FindProgram is checked both for its .exe
 * handling and for never treating the current folder, or a relative search-path entry, as a place
 * to find bare names.
 */
#include "cmd/argument_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "cmd/program_search.h"

namespace cadenzor::cmd {
namespace {

namespace fs = std::filesystem;

struct MapCase {
    const char* argument;
    const char* mapped;
};

class MapArgumentTest : public testing::TestWithParam<MapCase> {};

// Each case's argument and expected mapping are printed by gtest on failure through the parameter.
TEST_P(MapArgumentTest, MapsWindowsPathsWhereverTheyStand) {
    EXPECT_EQ(MapArgument(GetParam().argument), GetParam().mapped);
}

// The drive letter is matched without regard to case, and the path may follow a prefix such as
// "wave:", "@" or "--output=". "Z:" alone and other drive letters stay unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapArgumentTest,
    testing::Values(MapCase{R"(Z:\home\u\a.wav)", "/home/u/a.wav"},
                    MapCase{R"(z:\home\u\a b.wav)", "/home/u/a b.wav"},
                    MapCase{R"(wave:Z:\out\a.wav)", "wave:/out/a.wav"},
                    MapCase{R"(@Z:\tmp\Filelist.txt)", "@/tmp/Filelist.txt"},
                    MapCase{R"(--output=Z:\o\x.ofr)", "--output=/o/x.ofr"},
                    MapCase{R"(Z:\)", "/"},
                    MapCase{R"(\tmp\a.wav)", "/tmp/a.wav"},
                    MapCase{R"(/tmp\a.wav)", "/tmp/a.wav"},
                    // Other drives do not exist here; the program reports that.
                    MapCase{R"(C:\Music\a.wav)", R"(C:\Music\a.wav)"},
                    // Switches, POSIX paths and plain words stay as they are.
                    MapCase{"/?", "/?"},
                    MapCase{"/tmp/a.wav", "/tmp/a.wav"},
                    MapCase{"-V2", "-V2"},
                    MapCase{"-", "-"},
                    MapCase{"a.wav", "a.wav"},
                    MapCase{"Z:", "Z:"},
                    MapCase{"", ""}));

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart. All tests in one process reuse the
        // name, which is why TearDown removes the whole tree each time.
        folder_ = fs::temp_directory_path() / ("cmd_paths_" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    void Touch(const std::string& name, bool executable = false) {
        std::ofstream(folder_ / name) << "x";
        // owner_all replaces the file's permission bits with read, write and execute for the owner
        // only, enough for FindProgram to see it as executable.
        if (executable) fs::permissions(folder_ / name, fs::perms::owner_all);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(TempFolderTest, WildcardsMatchWithoutRegardToCaseInSortedOrder) {
    Touch("b.MP3");
    Touch("a.mp3");
    Touch("c.wav");
    Touch("A.Mp3.txt");
    const std::string prefix = folder_.string() + "/";
    // The second argument is the folder that relative patterns are seen from; absolute patterns
    // here ignore it. "A.Mp3.txt" does not match because the pattern must cover the whole name,
    // and results are sorted with a.mp3 first.
    EXPECT_EQ(MatchWildcard(prefix + "*.mp3", "/"), (std::vector<std::string>{prefix + "a.mp3", prefix + "b.MP3"}));
    EXPECT_EQ(MatchWildcard(prefix + "?.WAV", "/"), (std::vector<std::string>{prefix + "c.wav"}));
    EXPECT_TRUE(MatchWildcard(prefix + "*.ogg", "/").empty());
    // A pattern in a folder that does not exist yields no matches rather than an error.
    EXPECT_TRUE(MatchWildcard(prefix + "missing/*.mp3", "/").empty());
}

// A relative pattern is looked up in the folder given, not the process's,
// and its matches keep the form written.
TEST_F(TempFolderTest, RelativePathsAreSeenFromTheFolderGiven) {
    fs::create_directories(folder_ / "sub");
    Touch("sub/a.mp3");
    Touch("b.mp3");
    const std::string folder = folder_.string();
    EXPECT_EQ(MatchWildcard("*.mp3", folder), (std::vector<std::string>{"b.mp3"}));
    EXPECT_EQ(MatchWildcard("sub/*.MP3", folder), (std::vector<std::string>{"sub/a.mp3"}));
    // ExistingPaths returns the argument as written only when the file is there relative to the
    // given folder.
    EXPECT_EQ(ExistingPaths("b.mp3", folder), (std::vector<std::string>{"b.mp3"}));
    EXPECT_TRUE(ExistingPaths("a.mp3", folder).empty());
    EXPECT_EQ(ExpandArgument("sub/?.mp3", folder), (std::vector<std::string>{"sub/a.mp3"}));
    // PathForCommandIn turns backslashes into slashes and prefixes the given folder to a relative
    // path.
    EXPECT_EQ(PathForCommandIn(R"(sub\a.mp3)", folder), folder + "/sub/a.mp3");
    EXPECT_EQ(PathForCommandIn("/tmp/a.wav", folder), "/tmp/a.wav");
    // A drive other than Z: has no POSIX place, so the result is empty.
    EXPECT_EQ(PathForCommandIn(R"(D:\a.wav)", folder), "");
    // The relative name is placed under the given folder and then written in Z: form.
    EXPECT_EQ(AbsoluteWindowsPath("a.wav", "/tmp"), R"(Z:\tmp\a.wav)");
}

TEST_F(TempFolderTest, EntersOnlyFoldersAndResolvesTheirName) {
    fs::create_directories(folder_ / "sub");
    fs::create_directory_symlink(folder_ / "sub", folder_ / "link");
    Touch("file");
    // The expected paths are built from the canonical folder, because EnterableFolder resolves
    // links and dot parts, and the temporary folder itself may be reached through a link.
    const std::string real = fs::canonical(folder_).string();
    EXPECT_EQ(EnterableFolder(Path("link/../sub/.")), real + "/sub");
    EXPECT_EQ(EnterableFolder(Path("link")), real + "/sub");
    EXPECT_EQ(EnterableFolder(Path("file")), std::nullopt);
    EXPECT_EQ(EnterableFolder(Path("missing")), std::nullopt);
}

// Only the final path part counts, so a star in a folder name is not a wildcard.
TEST_F(TempFolderTest, HasWildcardLooksAtTheLastPartOnly) {
    EXPECT_TRUE(HasWildcard("/a/*.mp3"));
    EXPECT_TRUE(HasWildcard("?.wav"));
    EXPECT_FALSE(HasWildcard("/a*/b.mp3"));
    EXPECT_FALSE(HasWildcard("/a/b.mp3"));
}

TEST_F(TempFolderTest, FindsProgramsWithAndWithoutExe) {
    Touch("coder", true);
    Touch("plain.txt");
    const std::vector<std::string> search{folder_.string()};
    EXPECT_EQ(FindProgram("coder.exe", search, "/"), Path("coder"));
    EXPECT_EQ(FindProgram("coder.EXE", search, "/"), Path("coder"));
    EXPECT_EQ(FindProgram("coder", search, "/"), Path("coder"));
    // The Z: prefix followed by forward slashes is also accepted, and resolves to the file without
    // .exe.
    EXPECT_EQ(FindProgram(R"(Z:)" + fs::path(Path("coder.exe")).string(), {}, "/"), Path("coder"));
    EXPECT_EQ(FindProgram(Path("coder.exe"), {}, "/"), Path("coder"));
    // The file exists but lacks execute permission, so it is not returned.
    EXPECT_EQ(FindProgram("plain.txt", search, "/"), std::nullopt);  // not executable
    EXPECT_EQ(FindProgram("missing.exe", search, "/"), std::nullopt);
    EXPECT_EQ(FindProgram(R"(C:\Tools\coder.exe)", search, "/"), std::nullopt);
    EXPECT_EQ(FindProgram("", search, "/"), std::nullopt);
}

// A script may change into a folder that holds files someone else put
// there; a bare name never reaches them, not even through a relative folder
// on the search path.
TEST_F(TempFolderTest, NeverLooksInTheCurrentFolder) {
    fs::create_directories(folder_ / "here");
    fs::create_directories(folder_ / "there");
    std::ofstream(folder_ / "here" / "tool") << "x";
    std::ofstream(folder_ / "there" / "tool") << "x";
    fs::permissions(folder_ / "here" / "tool", fs::perms::owner_all);
    fs::permissions(folder_ / "there" / "tool", fs::perms::owner_all);
    const std::string here = (folder_ / "here").string();
    EXPECT_EQ(FindProgram("tool.exe", {(folder_ / "there").string()}, here), Path("there/tool"));
    EXPECT_EQ(FindProgram("tool.exe", {}, here), std::nullopt);
    // Relative and empty search-path entries are skipped, so "." and "../here" do not reach the
    // tool in the current folder.
    EXPECT_EQ(FindProgram("tool", {".", "", "../here"}, here), std::nullopt);
    // A named folder is the user's choice; the path stays relative to the
    // current folder, where the program is started.
    EXPECT_EQ(FindProgram(R"(.\tool.exe)", {}, here), "./tool");
    // A named relative path is tested against the current folder given, and folder_ itself has no
    // tool.
    EXPECT_EQ(FindProgram(R"(.\tool.exe)", {}, folder_.string()), std::nullopt);
}

// Without a folder argument a relative path stays relative, with only its separators changed.
TEST(PathForCommandTest, TakesWindowsAndPosixForms) {
    EXPECT_EQ(PathForCommand(R"(Z:\tmp\a.wav)"), "/tmp/a.wav");
    EXPECT_EQ(PathForCommand("/tmp/a.wav"), "/tmp/a.wav");
    EXPECT_EQ(PathForCommand(R"(sub\a.wav)"), "sub/a.wav");
    EXPECT_EQ(PathForCommand(R"(D:\a.wav)"), "");
    // An absolute POSIX path keeps its own location and ignores the folder given.
    EXPECT_EQ(AbsoluteWindowsPath("/tmp/a.wav", "/home"), R"(Z:\tmp\a.wav)");
}

}  // namespace
}  // namespace cadenzor::cmd
