#include "journal/journal.h"

#include <gtest/gtest.h>

#include "journal/job_plan.h"

namespace cadenzor::journal {
namespace {

JobPlan TwoBlocks() {
    return {"0123456789abcdef",
            ScriptDigest("@echo off\r\n"),
            {{0, "Z:\\music\\a\tb\\n.flac", {"Z:\\out\\a\\b\r\n.mp3"}, {"Z:\\out\\a.wav"}, true},
             {4, "Z:\\music\\\\two.wav", {"Z:\\out\\two.mp3"}, {}, false}}};
}

void ExpectSamePlan(const JobPlan& read, const JobPlan& written) {
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.scriptDigest, written.scriptDigest);
    ASSERT_EQ(read.blocks.size(), written.blocks.size());
    for (std::size_t i = 0; i < written.blocks.size(); ++i) {
        EXPECT_EQ(read.blocks[i].listIndex, written.blocks[i].listIndex);
        EXPECT_EQ(read.blocks[i].source, written.blocks[i].source);
        EXPECT_EQ(read.blocks[i].outputs, written.blocks[i].outputs);
        EXPECT_EQ(read.blocks[i].temporaries, written.blocks[i].temporaries);
        EXPECT_EQ(read.blocks[i].deletesSource, written.blocks[i].deletesSource);
    }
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
    ExpectSamePlan(read->plan, plan);
    ASSERT_EQ(read->records.size(), 3u);
    EXPECT_EQ(read->records[1].reason, "cut\tshort\n");
    EXPECT_EQ(read->records[1].failingLine, R"("lame.exe" "Z:\music\two.wav")");
    EXPECT_EQ(read->records[1].unixMs, 9);
    EXPECT_EQ(read->States(), (std::vector<BlockState>{BlockState::Started, BlockState::Failed}));
    EXPECT_EQ(read->endedMs, 12);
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

TEST(JournalPaths, TheJournalAndLockLieBesideTheScript) {
    EXPECT_EQ(JournalPathFor("Z:\\home\\u\\.config\\Cadenzor\\go.bat"), "Z:\\home\\u\\.config\\Cadenzor\\go.job");
    EXPECT_EQ(LockPathFor("/tmp/x.y/go.bat"), "/tmp/x.y/go.lock");
    EXPECT_EQ(LockPathFor("/tmp/x.y/go"), "/tmp/x.y/go.lock");
}

}  // namespace
}  // namespace cadenzor::journal
