#include "journal/journal.h"

#include <gtest/gtest.h>

#include "journal/job_plan.h"
#include "journal/up_to_date.h"

#include <map>

namespace cadenzor::journal {
namespace {

JobPlan TwoBlocks() {
    return {"0123456789abcdef",
            ScriptDigest("@echo off\r\n"),
            {{0, "Z:\\music\\a\tb\\n.flac", {"Z:\\out\\a\\b\r\n.mp3"}, {"Z:\\out\\a.wav"}, true},
             {4, "Z:\\music\\\\two.wav", {"Z:\\out\\two.mp3"}, {}, false}},
            3,
            5,
            {{"Z:\\out\\old.mp3", {1234, -5}}, {"Z:\\out\\two.mp3", {1, 2}}}};
}

TEST(JournalText, PlanAndRecordsComeBackWholeWhateverThePathsHold) {
    const JobPlan plan = TwoBlocks();
    const std::string text = PlanText(plan) + RecordLine(BlockRecord::Of(BlockState::Started, 1, 5)) +
                             RecordLine(BlockRecord::Of(BlockState::Failed, 1, 9, "cut\tshort\n",
                                                        R"("lame.exe" "Z:\music\two.wav")")) +
                             RecordLine(BlockRecord::Of(BlockState::Started, 0, 10)) + EndedLine(12);
    const std::optional<Journal> read = ReadJournal(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->planned);
    EXPECT_EQ(read->plan, plan);
    ASSERT_EQ(read->records.size(), 3u);
    EXPECT_EQ(read->records[1].reason, "cut\tshort\n");
    EXPECT_EQ(read->records[1].failingLine, R"("lame.exe" "Z:\music\two.wav")");
    EXPECT_EQ(read->records[1].unixMs, 9);
    EXPECT_EQ(read->States(), (std::vector<BlockState>{BlockState::Started, BlockState::Failed}));
    EXPECT_EQ(read->endedMs, 12);
}

// The bytes of the journal are what cadenzor-cmd and earlier versions read.
TEST(JournalText, PlanAndRecordsAreWrittenExactlySo) {
    const std::string text = PlanText(TwoBlocks()) +
                             RecordLine(BlockRecord::Of(BlockState::Failed, 1, 9, "cut\tshort\n", "x\\y")) +
                             WroteLine(0, {"Z:\\o\\a.mp3", {10, -20}}) + EndedLine(12);
    EXPECT_EQ(text,
              "cadenzor-job 1\n"
              "id\t0123456789abcdef\n"
              "script\t11-0497b9f9f05e72fe\n"
              "skipped\t3\t5\n"
              "known\t1234\t-5\tZ:\\\\out\\\\old.mp3\n"
              "known\t1\t2\tZ:\\\\out\\\\two.mp3\n"
              "block\t0\t0\t1\tZ:\\\\music\\\\a\\tb\\\\n.flac\n"
              "output\t0\tZ:\\\\out\\\\a\\\\b\\r\\n.mp3\n"
              "temporary\t0\tZ:\\\\out\\\\a.wav\n"
              "block\t1\t4\t0\tZ:\\\\music\\\\\\\\two.wav\n"
              "output\t1\tZ:\\\\out\\\\two.mp3\n"
              "planned\n"
              "failed\t1\t9\tcut\\tshort\\n\tx\\\\y\n"
              "wrote\t0\t10\t-20\tZ:\\\\o\\\\a.mp3\n"
              "ended\t12\n");
}

// How the console names a block's source is an optional line of its own;
// a journal without it names none.
TEST(JournalText, AShownNameIsAnOptionalLineOfItsBlock) {
    JobPlan plan = TwoBlocks();
    plan.blocks[1].shownName = "Artist 02\\Album\t04\\09 Track 9.flac";
    const std::string text = PlanText(plan);
    const std::string without = PlanText(TwoBlocks());
    const std::string line = "shown\t1\tArtist 02\\\\Album\\t04\\\\09 Track 9.flac\n";
    const std::size_t planned = without.rfind("planned\n");
    EXPECT_EQ(text, without.substr(0, planned) + line + "planned\n");
    const std::optional<Journal> read = ReadJournal(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->plan, plan);
    EXPECT_TRUE(ReadJournal(without)->plan.blocks[1].shownName.empty());
    // Only after its block, and with its one field.
    EXPECT_FALSE(ReadJournal("cadenzor-job 1\nshown\t0\ta.flac\n"));
    EXPECT_FALSE(ReadJournal(without.substr(0, planned) + "shown\t1\n"));
}

TEST(JournalText, FinishedOutputsAreTheKnownOnesAndThoseOfFinishedBlocks) {
    const std::string text = PlanText(TwoBlocks()) + WroteLine(0, {"Z:\\out\\a\\b\r\n.mp3", {10, 20}}) +
                             RecordLine(BlockRecord::Of(BlockState::Finished, 0, 1)) +
                             WroteLine(1, {"Z:\\out\\two.mp3", {30, 40}}) +
                             RecordLine(BlockRecord::Of(BlockState::Failed, 1, 2, "cut", ""));
    const std::optional<Journal> read = ReadJournal(text);
    ASSERT_TRUE(read);
    std::vector<std::pair<std::string, FileStamp>> finished;
    for (const KnownOutput& output : read->FinishedOutputs()) finished.emplace_back(output.path, output.stamp);
    // two.mp3 stays as the earlier job left it: this job's redo of it failed.
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, FileStamp>>{{"Z:\\out\\old.mp3", {1234, -5}},
                                                                       {"Z:\\out\\two.mp3", {1, 2}},
                                                                       {"Z:\\out\\a\\b\r\n.mp3", {10, 20}}}));
}

TEST(JournalText, AReaderTakesWholeLinesOnly) {
    const std::string planned = PlanText(TwoBlocks());
    const std::string finished = RecordLine(BlockRecord::Of(BlockState::Finished, 0, 7));
    // Every cut through the last line leaves the journal as it was before it.
    for (std::size_t cut = 0; cut < finished.size(); ++cut) {
        const std::optional<Journal> read = ReadJournal(planned + finished.substr(0, cut));
        ASSERT_TRUE(read) << cut;
        EXPECT_TRUE(read->records.empty()) << cut;
    }
    // Go's part cut short is not yet planned, and names no record.
    const std::optional<Journal> half = ReadJournal(planned.substr(0, planned.size() - 3));
    ASSERT_TRUE(half);
    EXPECT_FALSE(half->planned);
}

TEST(JournalText, ALaterOutputOfAPathReplacesTheEarlierOneAndComesLast) {
    const std::string text = PlanText(TwoBlocks()) + WroteLine(1, {"Z:\\out\\two.mp3", {30, 40}}) +
                             RecordLine(BlockRecord::Of(BlockState::Finished, 1, 1)) +
                             WroteLine(0, {"Z:\\out\\old.mp3", {5, 6}}) + WroteLine(0, {"Z:\\out\\new.mp3", {7, 8}}) +
                             RecordLine(BlockRecord::Of(BlockState::Finished, 0, 2));
    const std::optional<Journal> read = ReadJournal(text);
    ASSERT_TRUE(read);
    std::vector<std::pair<std::string, FileStamp>> finished;
    for (const KnownOutput& output : read->FinishedOutputs()) finished.emplace_back(output.path, output.stamp);
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, FileStamp>>{{"Z:\\out\\two.mp3", {30, 40}},
                                                                       {"Z:\\out\\old.mp3", {5, 6}},
                                                                       {"Z:\\out\\new.mp3", {7, 8}}}));
}

// The watcher of a running job reads what was appended since its last
// read, which may end anywhere, even inside an escape.
TEST(JournalReader, AppendedBytesCutAnywhereReadAsTheWholeText) {
    const std::string planned = PlanText(TwoBlocks());
    const std::string appended =
        RecordLine(BlockRecord::Of(BlockState::Started, 0, 5)) + WroteLine(0, {"Z:\\out\\a\\b\r\n.mp3", {10, -20}}) +
        RecordLine(BlockRecord::Of(BlockState::Finished, 0, 6)) +
        RecordLine(BlockRecord::Of(BlockState::Failed, 1, 9, "cut\tshort", R"("lame.exe" "Z:\music\two.wav")")) +
        EndedLine(12);
    const std::optional<Journal> whole = ReadJournal(planned + appended);
    ASSERT_TRUE(whole);
    for (std::size_t first = 0; first <= appended.size(); ++first) {
        for (const std::size_t second : {first, first + (appended.size() - first) / 2}) {
            JournalReader reader(TwoBlocks());
            EXPECT_TRUE(reader.Feed(appended.substr(0, first)));
            EXPECT_TRUE(reader.Feed(appended.substr(first, second - first)));
            EXPECT_TRUE(reader.Feed(appended.substr(second)));
            ASSERT_TRUE(reader.Valid());
            SCOPED_TRACE("cut at " + std::to_string(first) + " and " + std::to_string(second));
            EXPECT_EQ(reader.Read(), *whole);
        }
    }
    // From its first byte, one byte at a time.
    JournalReader reader;
    for (const char c : planned + appended) reader.Feed(std::string_view(&c, 1));
    ASSERT_TRUE(reader.Valid());
    EXPECT_EQ(reader.Read(), *whole);
}

TEST(JournalReader, ALineThatBreaksTheFormatEndsTheReading) {
    JournalReader reader(TwoBlocks());
    EXPECT_FALSE(reader.Feed("started\t0\t5\nstarted\tnot a block\n"));
    EXPECT_FALSE(reader.Valid());
    EXPECT_FALSE(reader.Feed(RecordLine(BlockRecord::Of(BlockState::Finished, 0, 6))));
    EXPECT_FALSE(JournalReader().Feed("@echo off\r\n"));
}

TEST(JournalText, WhatIsNoJournalOfThisPlanIsRefusedOrLeftOut) {
    EXPECT_FALSE(ReadJournal(""));
    EXPECT_FALSE(ReadJournal("@echo off\r\n"));
    EXPECT_FALSE(ReadJournal("cadenzor-job 1\nblock\t1\t0\t0\tZ:\\a.wav\n"));  // blocks out of order
    EXPECT_FALSE(ReadJournal("cadenzor-job 1\noutput\t0\tZ:\\a.mp3\n"));      // output of no block
    const std::optional<Journal> read =
        ReadJournal(PlanText(TwoBlocks()) + RecordLine(BlockRecord::Of(BlockState::Finished, 7, 1)));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->records.empty());
}

TEST(JobPlan, FilesMovedOrDeletedAreTemporariesAndTheRestOutputs) {
    const std::vector<ItemFiles> items{
        // Intermediate WAV, then the encoder's output.
        {"Z:\\m\\a.ogg", {"Z:\\o\\a.wav", "Z:\\o\\a.mp3"}, {"Z:\\o\\a.wav"}, true},
        // oggdec's WAV moved into the folder it already lies in: written twice, moved once, kept.
        {"Z:\\m\\b.ogg", {"Z:\\m\\b.wav", "Z:\\m\\b.wav"}, {"Z:\\m\\b.wav"}, false},
        // oggdec's WAV moved to another folder.
        {"Z:\\m\\c.ogg", {"Z:\\m\\c.wav", "Z:\\o\\c.wav"}, {"Z:\\m\\c.wav"}, false},
    };
    const JobPlan plan = PlanFor(items, "text", {2, 5, 9});
    ASSERT_EQ(plan.blocks.size(), 3u);
    EXPECT_EQ(plan.blocks[0].outputs, std::vector<std::string>{"Z:\\o\\a.mp3"});
    EXPECT_EQ(plan.blocks[0].temporaries, std::vector<std::string>{"Z:\\o\\a.wav"});
    EXPECT_TRUE(plan.blocks[0].deletesSource);
    EXPECT_EQ(plan.blocks[1].outputs, std::vector<std::string>{"Z:\\m\\b.wav"});
    EXPECT_EQ(plan.blocks[2].outputs, std::vector<std::string>{"Z:\\o\\c.wav"});
    EXPECT_EQ(plan.blocks[2].listIndex, 9u);
    EXPECT_EQ(plan.scriptDigest, ScriptDigest("text\r\n"));  // the file holds one more CR LF
    EXPECT_NE(ScriptDigest("text"), ScriptDigest("texT"));
    EXPECT_EQ(ScriptDigest("text", "\r\n"), ScriptDigest("text\r\n"));
    EXPECT_NE(plan.id, PlanFor(items, "text").id);
}

// An item is up to date when each output is as an earlier job finished it
// and no older than its source.
struct UpToDateCase {
    const char* what;
    std::vector<KnownOutput> finished;
    std::map<std::string, FileStamp> now;
    bool upToDate;
};

class UpToDateTest : public ::testing::TestWithParam<UpToDateCase> {};

TEST_P(UpToDateTest, DecidesFromTheJournalAndTheFilesNow) {
    const UpToDateCase& c = GetParam();
    const std::vector<ItemFiles> items{{"Z:\\m\\a.ogg", {"Z:\\o\\a.wav", "Z:\\o\\a.mp3"}, {"Z:\\o\\a.wav"}, false}};
    const StampOf stampOf = [&c](const std::string& path) -> std::optional<FileStamp> {
        const auto found = c.now.find(path);
        if (found == c.now.end()) return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(UpToDateItems(items, c.finished, stampOf), std::vector<bool>{c.upToDate}) << c.what;
    // What the journal knew is carried on exactly while the file is still so.
    const bool stillSo = c.finished.empty() || stampOf(c.finished[0].path) == c.finished[0].stamp;
    EXPECT_EQ(StillAsTheyWere(c.finished, stampOf).size() == c.finished.size(), stillSo) << c.what;
}

const FileStamp kSource{100, 1000};
const FileStamp kOutput{50, 2000};

INSTANTIATE_TEST_SUITE_P(
    Cases, UpToDateTest,
    ::testing::Values(
        UpToDateCase{"finished and unchanged", {{"Z:\\o\\a.mp3", kOutput}},
                     {{"Z:\\m\\a.ogg", kSource}, {"Z:\\o\\a.mp3", kOutput}}, true},
        UpToDateCase{"unknown to the journal", {}, {{"Z:\\m\\a.ogg", kSource}, {"Z:\\o\\a.mp3", kOutput}}, false},
        UpToDateCase{"changed since", {{"Z:\\o\\a.mp3", kOutput}},
                     {{"Z:\\m\\a.ogg", kSource}, {"Z:\\o\\a.mp3", {51, 2000}}}, false},
        UpToDateCase{"gone", {{"Z:\\o\\a.mp3", kOutput}}, {{"Z:\\m\\a.ogg", kSource}}, false},
        UpToDateCase{"older than its source", {{"Z:\\o\\a.mp3", kOutput}},
                     {{"Z:\\m\\a.ogg", {100, 3000}}, {"Z:\\o\\a.mp3", kOutput}}, false},
        UpToDateCase{"source gone", {{"Z:\\o\\a.mp3", kOutput}}, {{"Z:\\o\\a.mp3", kOutput}}, false}));

TEST(JournalPaths, TheJournalAndLockLieBesideTheScript) {
    EXPECT_EQ(JournalPathFor("Z:\\home\\u\\.config\\Cadenzor\\go.bat"), "Z:\\home\\u\\.config\\Cadenzor\\go.job");
    EXPECT_EQ(LockPathFor("/tmp/x.y/go.bat"), "/tmp/x.y/go.lock");
    EXPECT_EQ(LockPathFor("/tmp/x.y/go"), "/tmp/x.y/go.lock");
}

}  // namespace
}  // namespace cadenzor::journal
