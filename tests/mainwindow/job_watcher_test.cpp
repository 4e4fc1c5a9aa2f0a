// The window follows its job's journal from the plan Go wrote, reading only
// what the interpreter appends after it; a journal written over by another
// job is never taken for its own.

#include "mainwindow/job_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/posix/job_lock.h"

namespace cadenzor {
namespace {

namespace fs = std::filesystem;
using journal::BlockRecord;
using journal::BlockState;

journal::JobPlan PlanOf(const std::string& id) {
    journal::JobPlan plan;
    plan.id = id;
    plan.scriptDigest = journal::ScriptDigest("@echo off\r\n");
    plan.blocks = {{0, "Z:\\m\\a.wav", {"Z:\\o\\a.mp3"}, {}, false}, {1, "Z:\\m\\b.wav", {"Z:\\o\\b.mp3"}, {}, false}};
    return plan;
}

class JobWatcherTest : public ::testing::Test {
protected:
    // Before the fixture's watcher is made.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "job_watcher_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("cadenzor-watch-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Held as the interpreter holds it while the job runs.
        std::optional<posix::JobLockClaim> claim = posix::JobLockClaim::Claim(Lock(), kOurs);
        ASSERT_TRUE(claim);
        claim_.emplace(std::move(*claim));
    }
    void TearDown() override {
        claim_.reset();
        fs::remove_all(folder_);
    }

    std::string Journal() const { return (folder_ / "go.job").string(); }
    std::string Lock() const { return (folder_ / "go.lock").string(); }

    void Write(const std::string& bytes) const { std::ofstream(Journal(), std::ios::binary) << bytes; }
    void Append(const std::string& bytes) const { std::ofstream(Journal(), std::ios::binary | std::ios::app) << bytes; }
    // Written beside and moved over, as a new file.
    void Replace(const std::string& bytes) const {
        const std::string aside = Journal() + ".new";
        std::ofstream(aside, std::ios::binary) << bytes;
        fs::rename(aside, Journal());
    }
    // Starts following our job, whose plan Go has just written.
    void WatchOurs() {
        const std::string plan = journal::PlanText(PlanOf(kOurs));
        Write(plan);
        watcher_.Watch(Journal(), Lock(), PlanOf(kOurs), plan.size());
    }
    // Until the watcher has next read the journal (it tells of each read).
    void NextRead() {
        QSignalSpy changed(&watcher_, &JobWatcher::Changed);
        ASSERT_TRUE(changed.wait(5000));
    }

    static constexpr const char* kOurs = "00000000000000aa";
    fs::path folder_;
    std::optional<posix::JobLockClaim> claim_;
    JobWatcher watcher_;
};

TEST_F(JobWatcherTest, TheFirstStatesComeFromThePlanWithoutReadingItBack) {
    // Go's part of the file after the job's id stands for bytes the watcher
    // must not read: were they read, no journal would be found.
    const std::string plan = journal::PlanText(PlanOf(kOurs));
    const std::string head = journal::JournalHead(kOurs);
    Write(head + std::string(plan.size() - head.size(), 'x') +
          journal::RecordLine(BlockRecord::Of(BlockState::Started, 1, 5)));
    QSignalSpy changed(&watcher_, &JobWatcher::Changed);
    watcher_.Watch(Journal(), Lock(), PlanOf(kOurs), plan.size());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(watcher_.Current());
    EXPECT_EQ(watcher_.Current()->plan.id, kOurs);
    EXPECT_EQ(watcher_.Current()->States(), (std::vector<BlockState>{BlockState::Waiting, BlockState::Started}));

    // With no journal to read at all, the plan's states are still shown.
    fs::remove(Journal());
    JobWatcher fresh;
    QSignalSpy freshChanged(&fresh, &JobWatcher::Changed);
    fresh.Watch(Journal(), Lock(), PlanOf(kOurs), plan.size());
    EXPECT_EQ(freshChanged.count(), 1);
    ASSERT_TRUE(fresh.Current());
    EXPECT_EQ(fresh.Current()->States(), (std::vector<BlockState>{BlockState::Waiting, BlockState::Waiting}));
}

TEST_F(JobWatcherTest, ARecordAppendedInTwoPiecesIsTakenOnceWhole) {
    WatchOurs();
    const std::string line =
        journal::RecordLine(BlockRecord::Of(BlockState::Failed, 0, 9, "cut\tshort", "\"lame\" \"Z:\\m\\a.wav\""));
    const std::size_t half = line.find("short");
    Append(line.substr(0, half));
    NextRead();
    EXPECT_TRUE(watcher_.Current()->records.empty());
    Append(line.substr(half));
    NextRead();
    ASSERT_EQ(watcher_.Current()->records.size(), 1u);
    EXPECT_EQ(watcher_.Current()->records[0].reason, "cut\tshort");
    EXPECT_EQ(watcher_.Current()->records[0].failingLine, "\"lame\" \"Z:\\m\\a.wav\"");
    EXPECT_TRUE(watcher_.Watching());
}

// Another window's later Go writes its own journal in place of ours: a new
// file, the same one written over shorter, or written over so that its
// record lines lie where ours would be appended. Ours stays as it was; our
// own journal written anew is read whole.
TEST_F(JobWatcherTest, AJournalWrittenOverIsTakenOnlyWithOurJobId) {
    journal::JobPlan other = PlanOf("00000000000000bb");
    other.blocks.pop_back();
    const std::string theirs =
        journal::PlanText(other) + journal::RecordLine(BlockRecord::Of(BlockState::Finished, 0, 7));
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written over in place" : "replaced by a new file");
        WatchOurs();
        Append(journal::RecordLine(BlockRecord::Of(BlockState::Started, 0, 5)) +
               journal::RecordLine(BlockRecord::Of(BlockState::Started, 1, 5)));
        NextRead();
        ASSERT_EQ(watcher_.Current()->records.size(), 2u);
        if (inPlace) {
            ASSERT_LT(theirs.size(), fs::file_size(Journal()));
            Write(theirs);
        } else {
            Replace(theirs);
        }
        // Several reads, none of which takes theirs.
        QTest::qWait(1200);
        EXPECT_EQ(watcher_.Current()->plan.id, kOurs);
        EXPECT_EQ(watcher_.Current()->records.size(), 2u);
        EXPECT_TRUE(watcher_.Watching());
    }
    // Written over in place by a journal whose record lines lie where ours
    // would be appended.
    WatchOurs();
    const std::size_t ours = fs::file_size(Journal());
    std::string sameLength = journal::PlanText(other);
    const std::string failed = journal::RecordLine(BlockRecord::Of(BlockState::Failed, 0, 7, "", ""));
    ASSERT_LT(sameLength.size() + failed.size(), ours);
    const std::string padding(ours - sameLength.size() - failed.size(), 'r');
    sameLength += journal::RecordLine(BlockRecord::Of(BlockState::Failed, 0, 7, padding, ""));
    ASSERT_EQ(sameLength.size(), ours);
    Write(sameLength + journal::RecordLine(BlockRecord::Of(BlockState::Finished, 0, 8)));
    QTest::qWait(1200);
    EXPECT_EQ(watcher_.Current()->plan.id, kOurs);
    EXPECT_TRUE(watcher_.Current()->records.empty());

    Replace(journal::PlanText(PlanOf(kOurs)) + journal::RecordLine(BlockRecord::Of(BlockState::Finished, 1, 8)));
    NextRead();
    EXPECT_EQ(watcher_.Current()->States(), (std::vector<BlockState>{BlockState::Waiting, BlockState::Finished}));
}

}  // namespace
}  // namespace cadenzor
