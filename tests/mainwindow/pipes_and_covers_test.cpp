// Named pipes among the dropped files and covers that are not the dropper's
// to give away. Each case runs a real job: Go under a guard that ends any
// wait on a pipe (so that a regression fails instead of hanging), and the
// output folder checked for what was copied and with which permissions.

#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <filesystem>

#include "platform/pipe_rescue.h"
#include "platform/unprivileged.h"
#include "running_platform.h"

namespace cadenzor::testing {
namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class PipesAndCoversTest : public RealJobTest {
protected:
    void SetUp() override {
        RealJobTest::SetUp();
        if (!OnPath("lame")) GTEST_SKIP() << "Debian's lame is not installed";
        Start();
        SelectCodec("LAME");
        Box("cmblame")->setEditText(QStringLiteral("--silent -b 32"));
        Find<QLineEdit>("txtPath")->setText(Q(app.Posix("Out")));
    }
    void Drop(const std::vector<std::string>& names) {
        QStringList paths;
        for (const std::string& name : names) paths.append(Q(app.Posix(name)));
        window->AddDroppedPaths(paths);
    }
    // Go, with any wait on the pipes ended (and told) by the guard.
    void GoGuarded(const std::vector<std::string>& pipes) {
        std::vector<std::string> paths;
        for (const std::string& pipe : pipes) paths.push_back(app.Posix(pipe));
        const PipeRescue rescue(paths);
        Find<QPushButton>("cmdGo")->click();
        EXPECT_FALSE(rescue.Rescued()) << "Go waited on a named pipe";
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const JobItem& item : Find<FileListView>("lvMp3")->Files()) names.push_back(item.name);
        return names;
    }
    void Clear() {
        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        Find<QPushButton>("cmdClear")->click();
    }
    std::string Messages() const {
        std::string all;
        for (const ShownMessage& shown : DialogSeams::Messages()) all += shown.text + "\n";
        return all;
    }
    void Pipe(const std::string& name) { ASSERT_TRUE(MakePipe(app.Posix(name))); }
};

// The drop leaves the pipes out, names them in one message, and the job of
// what is left runs with Delete ticked, the cover pipe not copied.
TEST_F(PipesAndCoversTest, PipesInADroppedAlbumAreLeftOutAndGoNeverWaits) {
    app.MakeFolder("Album");
    Pipe("Album/02.wav");
    Pipe("Album/cover.jpg");
    Find<QCheckBox>("chkDel")->setChecked(true);
    const struct {
        std::string how;
        std::vector<std::string> names;
        bool throughDialog;
    } adds[] = {{"the folder dropped", {"Album"}, false},
                {"its files dropped", {"Album/01.wav", "Album/02.wav"}, false},
                {"its files added through the Open dialog", {"Album/01.wav", "Album/02.wav"}, true}};
    for (const auto& add : adds) {
        SCOPED_TRACE(add.how);
        Clear();
        app.Write("Album/01.wav", SilentWav());
        if (add.throughDialog) {
            std::vector<std::string> paths;
            for (const std::string& name : add.names) paths.push_back(app.Posix(name));
            DialogSeams::QueueOpenAnswer(paths);
            Find<QPushButton>("cmdAdd")->click();
        } else {
            Drop(add.names);
        }
        ASSERT_EQ(DialogSeams::Messages().size(), 1u) << Messages();
        const std::string& message = DialogSeams::Messages()[0].text;
        EXPECT_NE(message.find("named pipe"), std::string::npos) << message;
        EXPECT_NE(message.find(app.Posix("Album/02.wav")), std::string::npos) << message;
        EXPECT_NE(message.find(app.Posix("Album/cover.jpg")), std::string::npos) << message;
        EXPECT_EQ(Listed(), std::vector<std::string>{"01.wav"});

        DialogSeams::Reset();
        DialogSeams::SetAnswersOnly(true);
        GoGuarded({"Album/02.wav", "Album/cover.jpg"});
        EXPECT_EQ(Messages(), "");
        EXPECT_EQ(running.exitStatus, 0);
        EXPECT_TRUE(fs::exists(app.Posix("Out/01.mp3")));
        EXPECT_FALSE(fs::exists(app.Posix("Album/01.wav"))) << "deleted once converted";
        EXPECT_FALSE(fs::exists(fs::symlink_status(app.Posix("Out/cover.jpg"))));
        fs::remove(app.Posix("Out/01.mp3"));
    }
}

// Listed as files, turned into pipes before Go: a source is refused at Go,
// with Delete ticked (whose length check reads it) or not; a cover is left
// where it is and the job runs.
TEST_F(PipesAndCoversTest, WhatBecomesAPipeAfterTheDropIsNeverOpenedAtGo) {
    app.MakeFolder("Album");
    for (const bool deleteTicked : {true, false}) {
        SCOPED_TRACE(deleteTicked ? "Delete ticked" : "Delete not ticked");
        Clear();
        app.Write("Album/01.wav", SilentWav());
        app.Write("Album/02.wav", SilentWav());
        // As files: a dropped folder is walked again at Go, which would
        // take the pipe out of the list before anything looked at it.
        Drop({"Album/01.wav", "Album/02.wav"});
        fs::remove(app.Posix("Album/02.wav"));
        Pipe("Album/02.wav");
        Find<QCheckBox>("chkDel")->setChecked(deleteTicked);
        GoGuarded({"Album/02.wav"});
        ASSERT_EQ(DialogSeams::Messages().size(), 1u) << Messages();
        const ShownMessage& shown = DialogSeams::Messages()[0];
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
        EXPECT_NE(shown.text.find("\"" + app.Posix("Album/02.wav") + "\" is a named pipe"), std::string::npos)
            << shown.text;
        EXPECT_TRUE(running.started.empty());
        EXPECT_TRUE(fs::exists(app.Posix("Album/01.wav")));
        fs::remove(app.Posix("Album/02.wav"));
    }

    Clear();
    app.Write("Album/cover.jpg", "a cover");
    Drop({"Album"});
    EXPECT_EQ(Messages(), "");
    fs::remove(app.Posix("Album/cover.jpg"));
    Pipe("Album/cover.jpg");
    GoGuarded({"Album/cover.jpg"});
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(running.exitStatus, 0);
    EXPECT_TRUE(fs::exists(app.Posix("Out/01.mp3")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(app.Posix("Out/cover.jpg"))));
}

// A library's covers: a private one stays private in the output folder, and
// a link is followed only to a file inside the dropped folder.
TEST_F(PipesAndCoversTest, CoversKeepTheirPermissionsAndComeOnlyFromTheDroppedFolder) {
    for (const std::string album : {"Library/Private", "Library/Linked", "Library/Outward"}) {
        app.MakeFolder(album);
        app.Write(album + "/01.wav", SilentWav());
    }
    app.MakeFolder("Library/Art");
    app.MakeFolder("Elsewhere");
    app.Write("Library/Private/cover.jpg", "private cover");
    ::chmod(app.Posix("Library/Private/cover.jpg").c_str(), 0600);
    app.Write("Library/Art/front.jpg", "the artwork");
    fs::create_symlink("../Art/front.jpg", app.Posix("Library/Linked/cover.jpg"));
    app.Write("Elsewhere/notes.jpg", "somebody's notes");
    fs::create_symlink(app.Posix("Elsewhere/notes.jpg"), app.Posix("Library/Outward/cover.jpg"));
    Drop({"Library"});
    GoGuarded({});
    ASSERT_EQ(Messages(), "");
    ASSERT_EQ(running.exitStatus, 0);
    EXPECT_EQ(app.Read("Out/Library/Private/cover.jpg"), "private cover");
    EXPECT_EQ(ModeOf(app.Posix("Out/Library/Private/cover.jpg")), 0600u);
    EXPECT_EQ(app.Read("Out/Library/Linked/cover.jpg"), "the artwork");
    EXPECT_TRUE(fs::exists(app.Posix("Out/Library/Outward/01.mp3")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(app.Posix("Out/Library/Outward/cover.jpg"))));
}

// Another user shares an album whose cover.jpg is that user's link to the
// victim's private file (or the victim's file itself, as a hard link would
// put it there): the victim's Go copies neither into the output folder,
// which that user may read.
TEST_F(PipesAndCoversTest, ASharedAlbumsCoverNeverDisclosesTheDroppersFile) {
    if (::geteuid() != 0 || !OnPath("runuser"))
        GTEST_SKIP() << "needs root and runuser to act as another user";
    ::chmod(app.Posix().c_str(), 0711);  // the other user may reach the shared folder
    app.MakeFolder("Private");
    ::chmod(app.Posix("Private").c_str(), 0700);
    app.Write("Private/secret.jpg", "the victim's secret");
    ::chmod(app.Posix("Private/secret.jpg").c_str(), 0600);
    for (const char* album : {"Shared/Linked", "Shared/Placed"}) {
        app.MakeFolder(album);
        app.Write(std::string(album) + "/01.wav", SilentWav());
        ASSERT_TRUE(GiveToUnprivileged(app.Posix(album)));
        ASSERT_TRUE(GiveToUnprivileged(app.Posix(std::string(album) + "/01.wav")));
    }
    ASSERT_TRUE(GiveToUnprivileged(app.Posix("Shared")));
    const std::string link = "runuser -u nobody -- ln -s '" + app.Posix("Private/secret.jpg") + "' '" +
                             app.Posix("Shared/Linked/cover.jpg") + "'";
    ASSERT_EQ(std::system(link.c_str()), 0) << link;
    fs::copy_file(app.Posix("Private/secret.jpg"), app.Posix("Shared/Placed/cover.jpg"));
    ::chmod(app.Posix("Shared/Placed/cover.jpg").c_str(), 0600);
    Drop({"Shared"});
    GoGuarded({});
    ASSERT_EQ(Messages(), "");
    ASSERT_EQ(running.exitStatus, 0);
    for (const char* album : {"Linked", "Placed"}) {
        SCOPED_TRACE(album);
        EXPECT_TRUE(fs::exists(app.Posix("Out/Shared/" + std::string(album) + "/01.mp3")));
        EXPECT_FALSE(
            fs::exists(fs::symlink_status(app.Posix("Out/Shared/" + std::string(album) + "/cover.jpg"))));
    }
}

}  // namespace
}  // namespace cadenzor::testing
