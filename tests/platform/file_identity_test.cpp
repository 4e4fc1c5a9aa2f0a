#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mounted_image.h"
#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor::testing {
namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.MakeFolder("m/s");
        dir.Write("m/s/a.mp3", "a");
        dir.Write("m/s/b.mp3", "b");
        std::filesystem::create_directory_symlink(dir.Posix("m/s"), dir.Posix("link"));
    }
    FileIdentity Of(const std::string& path) { return IdentityOf(platform, path); }
    TempFolder dir;
    PosixPlatform platform;
};

TEST_F(FileIdentityTest, SpellingsOfOneFileAreOneFile) {
    if (platform.ProbeNameRules(dir.Windows()) != NameRules{false, false, false, true})
        GTEST_SKIP() << "the temporary folder's file system does not tell case apart";
    const std::string s = dir.Windows("m\\s");
    const std::string same[][2] = {
        {s + "\\a.mp3", s + "\\.\\a.mp3"},
        {s + "\\a.mp3", dir.Windows("m") + "\\\\s\\a.mp3"},
        {s + "\\a.mp3", dir.Posix("m/s/a.mp3")},
        {s + "\\a.mp3", dir.Windows("link") + "\\a.mp3"},
        // Not there yet: its folder and its name.
        {s + "\\new.mp3", dir.Windows("link") + "\\.\\new.mp3"},
        {s + "\\out\\new.mp3", dir.Windows("link") + "\\out\\new.mp3"},
    };
    // Each pair in a check of its own, and all in one check, where the plain
    // spellings share what was learnt of their folders and the others do not.
    FileIdentities one(platform);
    for (const auto& pair : same) {
        EXPECT_EQ(Of(pair[0]), Of(pair[1])) << pair[0] << " and " << pair[1];
        EXPECT_EQ(one.Of(pair[0]), one.Of(pair[1])) << pair[0] << " and " << pair[1] << " in one check";
        EXPECT_EQ(one.Of(pair[0]), Of(pair[0])) << pair[0] << " in one check and alone";
    }

    const std::string other[][2] = {
        {s + "\\a.mp3", s + "\\b.mp3"},
        {s + "\\a.mp3", s + "\\a.wav"},
        {s + "\\new.mp3", dir.Windows("m") + "\\new.mp3"},
        {s + "\\out\\new.mp3", s + "\\new.mp3"},
        // The test folder's file system (ext4, tmpfs) tells case apart.
        {s + "\\new.mp3", dir.Windows("link") + "\\.\\NEW.mp3"},
        {s + "\\out\\new.mp3", dir.Windows("link") + "\\OUT\\new.mp3"},
        {s + "\\a.mp3", s + "\\A.mp3"},
    };
    for (const auto& pair : other) {
        EXPECT_NE(Of(pair[0]), Of(pair[1])) << pair[0] << " and " << pair[1];
        EXPECT_NE(one.Of(pair[0]), one.Of(pair[1])) << pair[0] << " and " << pair[1] << " in one check";
    }
}

// A drive that does not exist here still compares by its text.
TEST_F(FileIdentityTest, PathsWithNoExistingRootCompareByText) {
    EXPECT_EQ(Of("C:\\Music\\A.mp3"), Of("c:\\music\\a.MP3"));
    EXPECT_NE(Of("C:\\Music\\a.mp3"), Of("C:\\Music\\b.mp3"));
    EXPECT_FALSE(Of("C:\\Music\\a.mp3").anchored);
}

}  // namespace
}  // namespace cadenzor::testing

namespace cadenzor::testing {
namespace {

TEST(FoldedNameTest, FoldsAsTheRulesSay) {
    const NameRules exact{false, false, false, true};
    const NameRules asciiOnly{true, false, false, true};
    const NameRules everyLetter{true, true, false, true};
    const NameRules normalForms{false, false, true, true};
    struct Case {
        const char* name;
        NameRules rules;
        const char* folded;
    };
    const Case cases[] = {
        {"\xC3\x89t\xC3\xA9.WAV", exact, "\xC3\x89t\xC3\xA9.WAV"},
        {"\xC3\x89t\xC3\xA9.WAV", asciiOnly, "\xC3\x89t\xC3\xA9.wav"},
        {"\xC3\x89t\xC3\xA9.WAV", everyLetter, "\xC3\xA9t\xC3\xA9.wav"},
        {"Stra\xC3\x9F" "e", everyLetter, "strasse"},                // full folding: ß is "ss"
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", everyLetter,  // ΣΟΦΙΑ
         "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1"},
        {"e\xCC\x81t\xC3\xA9", normalForms, "\xC3\xA9t\xC3\xA9"},  // decomposed é composed
        {"e\xCC\x81t\xC3\xA9", everyLetter, "e\xCC\x81t\xC3\xA9"},  // but only where the file system joins them
        {"A\\B\xC3\x89", everyLetter, "a\\b\xC3\xA9"},
        {"Song\xE9.MP3", everyLetter, "song\xE9.mp3"},  // not UTF-8: ASCII letters alone
    };
    for (const Case& c : cases) EXPECT_EQ(FoldedName(c.name, c.rules), c.folded) << c.name;
}

// A platform whose folders all answer the probe alike; counts the probes.
class ProbedPlatform : public PosixPlatform {
public:
    std::optional<NameRules> answer;
    int probes = 0;
    std::optional<NameRules> ProbeNameRules(const std::string&) override {
        ++probes;
        return answer;
    }
};

class ProbedIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.MakeFolder("m/s");
        dir.MakeFolder("m/t");
        dir.Write("m/s/Song.mp3", "a");
        std::filesystem::create_directory_symlink(dir.Posix("m/s"), dir.Posix("link"));
    }
    bool Same(const std::string& a, const std::string& b) {
        FileIdentities identities(platform);
        return identities.Of(dir.Windows(a)) == identities.Of(dir.Windows(b));
    }
    TempFolder dir;
    ProbedPlatform platform;
};

// Pairs of paths and whether each kind of file system takes them for one file.
// The disk beneath tells case apart, so only names that are not there (and
// the one file reached through a link) are compared here; other spellings
// of existing files are shown on real sticks below.
TEST_F(ProbedIdentityTest, NamesAreComparedAsTheProbedFileSystemFindsThem) {
    const std::optional<NameRules> readOnly;  // no test file could be made: ASCII folded
    const NameRules ext4{false, false, false, true};
    const NameRules exfatFuse{true, true, false, false};
    const NameRules kernelExfat{true, true, false, true};
    struct Case {
        const char* a;
        const char* b;
        bool readOnly, ext4, exfatFuse, kernelExfat;
    };
    const Case cases[] = {
        {"m/s/A.wav", "m/s/a.wav", true, false, true, true},
        {"m/s/\xC3\x89t\xC3\xA9.mp3", "m/s/\xC3\xA9t\xC3\xA9.mp3", false, false, true, true},
        {"m/s/Song.mp3", "link/Song.mp3", true, true, true, true},
        {"m/s/new.mp3", "link/NEW.mp3", true, false, true, true},
        {"m/s/Song.mp3", "m/t/Song.mp3", false, false, false, false},
        {"m/s/e\xCC\x81.mp3", "m/s/\xC3\xA9.mp3", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        platform.answer = readOnly;
        EXPECT_EQ(Same(c.a, c.b), c.readOnly) << "read-only folder";
        platform.answer = ext4;
        EXPECT_EQ(Same(c.a, c.b), c.ext4) << "ext4";
        platform.answer = exfatFuse;
        EXPECT_EQ(Same(c.a, c.b), c.exfatFuse) << "exfat-fuse";
        platform.answer = kernelExfat;
        EXPECT_EQ(Same(c.a, c.b), c.kernelExfat) << "kernel exFAT";
    }
}

TEST_F(ProbedIdentityTest, EachFolderIsProbedOncePerCheck) {
    platform.answer = NameRules{false, false, false, true};
    FileIdentities identities(platform);
    for (const char* name : {"m/s/a.mp3", "m/s/b.mp3", "link/c.mp3", "m/s/Song.mp3", "m/s/new/d.mp3"})
        identities.Of(dir.Windows(name));
    EXPECT_EQ(platform.probes, 1);
    identities.Of(dir.Windows("m/t/a.mp3"));
    EXPECT_EQ(platform.probes, 2);
    // An existing file's own number names it where its file system's numbers
    // are trusted, which is known for the whole volume by now: a library's
    // sources in a thousand folders cost no probe each.
    dir.MakeFolder("m/u");
    dir.Write("m/u/Other.mp3", "b");
    identities.Of(dir.Windows("m/u/Other.mp3"));
    EXPECT_EQ(platform.probes, 2);
    FileIdentities(platform).Of(dir.Windows("m/s/a.mp3"));
    EXPECT_EQ(platform.probes, 3);
}

// The probe on real file systems: the test folder's, and the case-blind
// ones of sticks and cards where this machine can mount them.
TEST(NameProbeTest, TemporaryFolderTellsCaseApartAndLeavesNothing) {
    TempFolder dir;
    PosixPlatform platform;
    const std::optional<NameRules> rules = platform.ProbeNameRules(dir.Windows());
    ASSERT_TRUE(rules.has_value());
    EXPECT_FALSE(rules->foldsAsciiCase);
    EXPECT_FALSE(rules->foldsOtherCase);
    EXPECT_TRUE(rules->trustsFileIndex);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Posix()));
}

TEST(NameProbeTest, ReadOnlyFolderAnswersNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a read-only tmpfs needs root";
    TempFolder dir;
    dir.MakeFolder("ro");
    if (std::system(("mount -t tmpfs -o ro tmpfs '" + dir.Posix("ro") + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no tmpfs could be mounted here";
    PosixPlatform platform;
    EXPECT_FALSE(platform.ProbeNameRules(dir.Windows("ro")).has_value());
    std::system(("umount '" + dir.Posix("ro") + "'").c_str());
}

class CaseBlindImageTest : public ::testing::TestWithParam<ImageKind> {};

TEST_P(CaseBlindImageTest, EverySpellingOfANameIsOneFile) {
    MountedImage stick(GetParam());
    if (!stick.SkipReason().empty()) GTEST_SKIP() << stick.SkipReason();
    stick.MakeFolder("\xC3\x89t\xC3\xA9");  // Été
    stick.Write("\xC3\x89t\xC3\xA9/Song.mp3", "song");
    PosixPlatform platform;
    const std::optional<NameRules> rules = platform.ProbeNameRules(stick.Windows());
    ASSERT_TRUE(rules.has_value());
    EXPECT_TRUE(rules->foldsAsciiCase);
    EXPECT_FALSE(rules->joinsNormalForms);
    EXPECT_EQ(rules->trustsFileIndex, GetParam() != ImageKind::ExfatFuse);
    if (GetParam() != ImageKind::Vfat) {
        EXPECT_TRUE(rules->foldsOtherCase);
    }

    FileIdentities identities(platform);
    auto same = [&](const std::string& a, const std::string& b) {
        return identities.Of(stick.Windows(a)) == identities.Of(stick.Windows(b));
    };
    const std::string ete = "\xC3\xA9t\xC3\xA9";  // été
    EXPECT_TRUE(same("\xC3\x89t\xC3\xA9/Song.mp3", "\xC3\x89t\xC3\xA9/song.mp3"));
    EXPECT_TRUE(same("\xC3\x89t\xC3\xA9/Song.mp3", "\xC3\x89T\xC3\x89/SONG.MP3"));
    EXPECT_TRUE(same("OUT/new.mp3", "out/NEW.mp3"));
    EXPECT_FALSE(same("\xC3\x89t\xC3\xA9/Song.mp3", "\xC3\x89t\xC3\xA9/Sang.mp3"));
    if (rules->foldsOtherCase) {
        EXPECT_TRUE(same("\xC3\x89t\xC3\xA9/Song.mp3", ete + "/Song.mp3"));
        EXPECT_TRUE(same("out/\xC3\x89t\xC3\xA9.mp3", "out/" + ete + ".mp3"));
    }
}

std::string KindTestName(const ::testing::TestParamInfo<ImageKind>& info) {
    switch (info.param) {
        case ImageKind::ExfatFuse: return "ExfatFuse";
        case ImageKind::KernelExfat: return "KernelExfat";
        case ImageKind::Vfat: return "Vfat";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Sticks, CaseBlindImageTest,
                         ::testing::Values(ImageKind::ExfatFuse, ImageKind::KernelExfat, ImageKind::Vfat),
                         KindTestName);

}  // namespace
}  // namespace cadenzor::testing
