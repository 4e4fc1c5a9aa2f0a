/*
 * PlanText, RecordLine, WroteLine and EndedLine write a tab-separated, escaped text that
 * ReadJournal and the incremental JournalReader must read back into the same plan and records. The
 * plan part ends with a planned line. Later lines record block states, outputs written and the
 * job's end, and FinishedOutputs folds them into the outputs a later job may rely on. PlanFor
 * builds a plan from the files each item writes and removes. UpToDateItems and StillAsTheyWere
 * decide, from those outputs, the files on disk and the script a new job would run, which items
 * need no redo.
 */
#include "journal/journal.h"

#include <gtest/gtest.h>

#include "jobscript/build_job_script.h"
#include "jobscript/job_script_parts.h"
#include "journal/job_plan.h"
#include "journal/up_to_date.h"

#include <map>

namespace cadenzor::journal {
namespace {

// A two-block plan whose paths hold a tab, a real CR LF, a doubled backslash and a literal
// backslash-n, so escaping meets every field. Block 0 deletes its source and has a temporary;
// block 1 has none. One known stamp is negative.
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
    // An ended line is not a record, so three records come back. The failed one keeps its reason's
    // tab and newline and its quoted failing line.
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
    // States lists each block's last recorded state in block order: block 0 was last Started at
    // 10, and block 1 last Failed at 9.
    EXPECT_EQ(read->States(), (std::vector<BlockState>{BlockState::Started, BlockState::Failed}));
    EXPECT_EQ(read->endedMs, 12);
}

// The bytes of the journal are what cadenzor-cmd and earlier versions read.
TEST(JournalText, PlanAndRecordsAreWrittenExactlySo) {
    const std::string text = PlanText(TwoBlocks()) +
                             RecordLine(BlockRecord::Of(BlockState::Failed, 1, 9, "cut\tshort\n", "x\\y")) +
                             WroteLine(0, {"Z:\\o\\a.mp3", {10, -20}}) + EndedLine(12);
    // Backslashes are doubled and tab, CR and LF become \t, \r and \n, so every record is one
    // line. A block line gives its index, list index, delete-source flag and source. Output and
    // temporary lines name their block by index.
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
    // Block 1 is the last block, so its shown line must sit just before planned. The text with it
    // equals the text without it, with that line inserted there.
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

// FinishedOutputs starts from the known outputs in their order and appends what finished blocks
// wrote. A wrote line of a block that then failed is dropped.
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
    // Traced: known is old, two. Block 1 finishing moves two.mp3 to the end with 30,40, giving
    // old, two. Block 0 then replaces old.mp3 with 5,6 and moves it last, then appends new.mp3,
    // giving two, old, new.
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, FileStamp>>{{"Z:\\out\\two.mp3", {30, 40}},
                                                                       {"Z:\\out\\old.mp3", {5, 6}},
                                                                       {"Z:\\out\\new.mp3", {7, 8}}}));
}

// The watcher of a running job reads what was appended since its last
// read, which may end anywhere, even inside an escape.
TEST(JournalReader, AppendedBytesCutAnywhereReadAsTheWholeText) {
    // This reader is seeded with the plan, so it is fed only the lines after planned, in three
    // chunks.
    const std::string planned = PlanText(TwoBlocks());
    const std::string appended =
        RecordLine(BlockRecord::Of(BlockState::Started, 0, 5)) + WroteLine(0, {"Z:\\out\\a\\b\r\n.mp3", {10, -20}}) +
        RecordLine(BlockRecord::Of(BlockState::Finished, 0, 6)) +
        RecordLine(BlockRecord::Of(BlockState::Failed, 1, 9, "cut\tshort", R"("lame.exe" "Z:\music\two.wav")")) +
        EndedLine(12);
    const std::optional<Journal> whole = ReadJournal(planned + appended);
    ASSERT_TRUE(whole);
    // first runs up to the whole length, so every split point is tried, including inside an escape
    // and at both ends.
    for (std::size_t first = 0; first <= appended.size(); ++first) {
        // second is either first, which makes the middle chunk empty, or halfway through the rest.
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
    // A reader with no plan reads the plan lines too, here one byte per Feed.
    for (const char c : planned + appended) reader.Feed(std::string_view(&c, 1));
    ASSERT_TRUE(reader.Valid());
    EXPECT_EQ(reader.Read(), *whole);
}

TEST(JournalReader, ALineThatBreaksTheFormatEndsTheReading) {
    JournalReader reader(TwoBlocks());
    // The first line is a valid record and the second breaks the format, so this Feed returns
    // false.
    EXPECT_FALSE(reader.Feed("started\t0\t5\nstarted\tnot a block\n"));
    EXPECT_FALSE(reader.Valid());
    // Once invalid, the reader refuses even a well-formed line.
    EXPECT_FALSE(reader.Feed(RecordLine(BlockRecord::Of(BlockState::Finished, 0, 6))));
    // Without a plan, a first line that is not the journal header is refused.
    EXPECT_FALSE(JournalReader().Feed("@echo off\r\n"));
}

// Text that is not a journal, or a plan with broken structure, yields no journal at all.
TEST(JournalText, WhatIsNoJournalOfThisPlanIsRefusedOrLeftOut) {
    EXPECT_FALSE(ReadJournal(""));
    EXPECT_FALSE(ReadJournal("@echo off\r\n"));
    EXPECT_FALSE(ReadJournal("cadenzor-job 1\nblock\t1\t0\t0\tZ:\\a.wav\n"));  // blocks out of order
    EXPECT_FALSE(ReadJournal("cadenzor-job 1\noutput\t0\tZ:\\a.mp3\n"));      // output of no block
    // A record for block 7, which the two-block plan lacks, is only dropped, and the journal still
    // reads.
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
    // The third argument gives the blocks' list indexes in item order, so block 2 gets 9.
    const JobPlan plan = PlanFor(items, "text", {2, 5, 9});
    ASSERT_EQ(plan.blocks.size(), 3u);
    // a.wav is written and then removed, so a.mp3 alone is the output and a.wav the temporary.
    EXPECT_EQ(plan.blocks[0].outputs, std::vector<std::string>{"Z:\\o\\a.mp3"});
    EXPECT_EQ(plan.blocks[0].temporaries, std::vector<std::string>{"Z:\\o\\a.wav"});
    EXPECT_TRUE(plan.blocks[0].deletesSource);
    // Written twice and moved once into its own path, b.wav still ends up on disk as an output.
    EXPECT_EQ(plan.blocks[1].outputs, std::vector<std::string>{"Z:\\m\\b.wav"});
    // c.wav leaves Z:\m for Z:\o, so only the destination counts as an output.
    EXPECT_EQ(plan.blocks[2].outputs, std::vector<std::string>{"Z:\\o\\c.wav"});
    EXPECT_EQ(plan.blocks[2].listIndex, 9u);
    EXPECT_EQ(plan.scriptDigest, ScriptDigest("text\r\n"));  // the file holds one more CR LF
    EXPECT_NE(ScriptDigest("text"), ScriptDigest("texT"));
    // The second argument is appended to the text before digesting.
    EXPECT_EQ(ScriptDigest("text", "\r\n"), ScriptDigest("text\r\n"));
    // Leaving out the list indexes gives a plan with a different id.
    EXPECT_NE(plan.id, PlanFor(items, "text").id);
}

// The lines that say what an output was made from, and a block's command
// digest, come back whole; an earlier journal's lines without them still
// read, as outputs that say nothing of where they came from.
TEST(JournalText, OutputsSayWhatTheyWereMadeFromExactlySo) {
    JobPlan plan = TwoBlocks();
    plan.blocks[0].command = "97-00000000000000ff";
    // MadeFrom holds the source path, the source's stamp and inode, and the block's command
    // digest. The inode is the largest unsigned 64-bit value, so the full range must survive the
    // round trip.
    const MadeFrom made{"Z:\\m\\a\tb.flac", {{300, -7}, 18446744073709551615ULL}, "97-00000000000000ff"};
    plan.known = {{"Z:\\o\\old.mp3", {1, 2}, made}};
    const std::string text = PlanText(plan) + WroteLine(0, {"Z:\\o\\a.mp3", {10, 20}, made}) +
                             RecordLine(BlockRecord::Of(BlockState::Finished, 0, 3));
    // A known or wrote line adds, after its path, the source's size, time, inode and command
    // digest, with the escaped source path last. A block line adds its command digest.
    EXPECT_NE(text.find("known\t1\t2\tZ:\\\\o\\\\old.mp3\t300\t-7\t18446744073709551615\t97-00000000000000ff\t"
                        "Z:\\\\m\\\\a\\tb.flac\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("block\t0\t0\t1\tZ:\\\\music\\\\a\\tb\\\\n.flac\t97-00000000000000ff\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("wrote\t0\t10\t20\tZ:\\\\o\\\\a.mp3\t300\t-7\t18446744073709551615\t97-00000000000000ff\t"
                        "Z:\\\\m\\\\a\\tb.flac\n"),
              std::string::npos)
        << text;
    const std::optional<Journal> read = ReadJournal(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->plan, plan);
    EXPECT_EQ(read->FinishedOutputs(),
              (std::vector<KnownOutput>{{"Z:\\o\\old.mp3", {1, 2}, made}, {"Z:\\o\\a.mp3", {10, 20}, made}}));

    // A journal with none of these fields still reads. The block gets an empty command and its
    // outputs carry no MadeFrom.
    const std::optional<Journal> earlier = ReadJournal(
        "cadenzor-job 1\nid\tx\nscript\t1-2\nknown\t1\t2\tZ:\\\\o\\\\old.mp3\nblock\t0\t0\t0\tZ:\\\\m\\\\a.wav\n"
        "output\t0\tZ:\\\\o\\\\a.mp3\nplanned\nwrote\t0\t10\t20\tZ:\\\\o\\\\a.mp3\nfinished\t0\t3\n");
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->plan.blocks[0].command, "");
    EXPECT_EQ(earlier->FinishedOutputs(),
              (std::vector<KnownOutput>{{"Z:\\o\\old.mp3", {1, 2}}, {"Z:\\o\\a.mp3", {10, 20}}}));

    // A made-from part must be whole and numeric. One field missing, an inode one past the 64-bit
    // maximum, or a word for the size each refuse the whole journal.
    for (const char* broken : {"known\t1\t2\tZ:\\\\o\\\\a.mp3\t300\t-7\t5\tdigest\n",      // a field short
                               "known\t1\t2\tZ:\\\\o\\\\a.mp3\t300\t-7\t18446744073709551616\td\tZ:\\\\a\n",  // 2^64
                               "known\t1\t2\tZ:\\\\o\\\\a.mp3\tbig\t-7\t5\td\tZ:\\\\a\n"}) {
        EXPECT_FALSE(ReadJournal("cadenzor-job 1\n" + std::string(broken))) << broken;
    }
}

// Whether an item is up to date, decided from the journal, the files now
// and the script Go would run now. The world starts as an earlier job left
// it: cd1/Track01.wav converted by LAME into the flat folder Z:\o\; each
// case changes it as a user, a program or a second source may.
struct World {
    JobRecord job;                            // the job Go would run now
    std::vector<KnownOutput> finished;        // as earlier jobs left them
    std::map<std::string, FileState> now;     // the files as they are now
};

const std::string kCd1 = "Z:\\m\\cd1\\Track01.wav";
const std::string kCd2 = "Z:\\m\\cd2\\Track01.wav";
const std::string kMp3 = "Z:\\o\\Track01.mp3";
// FileState is a stamp of size and modification time in nanoseconds plus an inode, the three
// things the cases below change.
const FileState kSourceThen{{1411244, 1000}, 42};
const FileState kOutputThen{{128000, 2000}, 7};

// The journal says Track01.mp3 was made from cd1 with the very command block 0 of this job's
// script runs now, and the disk matches that record.
World EarlierJob() {
    World world;
    world.job.codecName = "LAME";
    world.job.optionsLine = "--silent";
    world.job.folderText = "Z:\\o\\";
    world.job.appFolder = "Z:\\opt\\cadenzor";
    world.job.posix = true;
    world.job.items = {{"Z:\\m\\cd1\\", "Track01.wav"}};
    // at(0) throws if the built script yields no block command.
    const std::string command = BlockCommandDigests(BuildJobScript(world.job).scriptText).at(0);
    world.finished = {{kMp3, kOutputThen.stamp, MadeFrom{kCd1, kSourceThen, command}}};
    world.now = {{kCd1, kSourceThen}, {kMp3, kOutputThen}};
    return world;
}

struct UpToDateCase {
    const char* what;
    void (*change)(World&);
    bool upToDate;
};

class UpToDateTest : public ::testing::TestWithParam<UpToDateCase> {};

// Each case starts from the earlier job's world and applies one change. It then checks whether the
// item is up to date and what the journal carries forward.
TEST_P(UpToDateTest, OnlyWhatWasMadeFromThisSourceByThisCommand) {
    const UpToDateCase& c = GetParam();
    World world = EarlierJob();
    c.change(world);
    // A path missing from world.now reads as a file that does not exist.
    const FileStateOf stateOf = [&world](const std::string& path) -> std::optional<FileState> {
        const auto found = world.now.find(path);
        if (found == world.now.end()) return std::nullopt;
        return found->second;
    };
    const JobOutcome outcome = BuildJobScript(world.job);
    ASSERT_FALSE(outcome.Refused()) << outcome.refusal->message;
    // UpToDateItems gives one flag per job item; this job has one item.
    EXPECT_EQ(UpToDateItems(JobFiles(world.job), outcome.scriptText, world.finished, stateOf),
              std::vector<bool>{c.upToDate})
        << c.what;
    // What the journal knew is carried on exactly while the output is still
    // so, and says what it was made from.
    const bool carried = !world.finished.empty() && world.finished[0].madeFrom && stateOf(kMp3) &&
                         stateOf(kMp3)->stamp == world.finished[0].stamp;
    EXPECT_EQ(StillAsTheyWere(world.finished, stateOf).size(), carried ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpToDateTest,
    ::testing::Values(
        UpToDateCase{"nothing changed", [](World&) {}, true},
        UpToDateCase{"the source replaced by a longer rip with an older time (mv, unzip, cp -p)",
                     [](World& w) { w.now[kCd1] = {{3528044, 500}, 43}; }, false},
        UpToDateCase{"the source replaced by a file of the same size and time",
                     [](World& w) { w.now[kCd1].inode = 43; }, false},
        UpToDateCase{"the source written over in place, its time kept",
                     [](World& w) { w.now[kCd1].stamp.size = 3528044; }, false},
        UpToDateCase{"the source touched", [](World& w) { w.now[kCd1].stamp.mtimeNs = 3000; }, false},
        UpToDateCase{"another source of the same name into the same flat folder",
                     [](World& w) {
                         // cd2 has the name and state cd1 had and writes the same
                         // Z:\o\Track01.mp3. The output was made from cd1, though, so the case
                         // expects it not up to date.
                         w.job.items = {{"Z:\\m\\cd2\\", "Track01.wav"}};
                         w.now[kCd2] = kSourceThen;
                     },
                     false},
        UpToDateCase{"\"Delete source files\" ticked", [](World& w) { w.job.deleteSources = true; }, true},
        UpToDateCase{"the window closed when done", [](World& w) { w.job.closeWhenDone = true; }, true},
        UpToDateCase{"another options line", [](World& w) { w.job.optionsLine = "--silent -b 32"; }, false},
        UpToDateCase{"another program", [](World& w) { w.job.programPaths["lame"] = "Z:\\opt\\lame"; }, false},
        UpToDateCase{"written by the earlier format", [](World& w) { w.finished[0].madeFrom.reset(); }, false},
        UpToDateCase{"unknown to the journal", [](World& w) { w.finished.clear(); }, false},
        UpToDateCase{"the output changed since", [](World& w) { w.now[kMp3].stamp.size = 127999; }, false},
        UpToDateCase{"the output gone", [](World& w) { w.now.erase(kMp3); }, false},
        UpToDateCase{"the source gone", [](World& w) { w.now.erase(kCd1); }, false}));

// The script's extension, or the lack of one, gives way to .job or .lock. A dot in a folder name,
// as in x.y, is not taken as the extension.
TEST(JournalPaths, TheJournalAndLockLieBesideTheScript) {
    EXPECT_EQ(JournalPathFor("Z:\\home\\u\\.config\\Cadenzor\\go.bat"), "Z:\\home\\u\\.config\\Cadenzor\\go.job");
    EXPECT_EQ(LockPathFor("/tmp/x.y/go.bat"), "/tmp/x.y/go.lock");
    EXPECT_EQ(LockPathFor("/tmp/x.y/go"), "/tmp/x.y/go.lock");
}

}  // namespace
}  // namespace cadenzor::journal
