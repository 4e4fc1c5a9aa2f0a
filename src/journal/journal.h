#pragma once

// The job journal, go.job: what a job's blocks will write (put down by Go
// before the script starts) and how each block fared (appended by
// cadenzor-cmd as the job runs). It is the one record of a job that the
// interpreter, Go and the main window share, and this is the one place that
// reads and writes its text.
//
// The text is lines ending in "\n"; each line is a word and tab-separated
// fields, with "\\", tab, CR and LF inside a field written as "\\\\", "\\t",
// "\\r" and "\\n". A reader takes whole lines only, so a line still being
// appended is never half read:
//
//   cadenzor-job 1
//   id <job id>
//   script <digest of go.bat's bytes>
//   block <block> <list index> <deletes source: 0|1> <source> <command digest>
//   output <block> <path>          a file the block keeps
//   temporary <block> <path>       a file the block writes, then moves or deletes
//   shown <block> <name>           how the console names the block's source: its
//                                  path below the folder it was dropped with
//                                  (optional; without it, the source's file name)
//   skipped <count> <listed>       items Go left out, their outputs up to date
//   known <output fields>          an output finished by an earlier job, as it was then
//   planned                        the end of Go's part
//   started|finished|interrupted <block> <unix ms>
//   failed <block> <unix ms> <reason> <failing command line>
//   wrote <block> <output fields>  an output as its finished block left it
//   ended <unix ms>
//
// where an output's fields are
//
//   <size> <mtime ns> <path> <source size> <source mtime ns> <source inode> <command digest> <source>
//
// the output, then the source it was made from as its block found it before
// it ran and the digest of the block's command lines (BlockCommandDigests).
// Journals written before outputs said what they were made from end block
// lines after the source and output fields after the path: such an output
// is never up to date again, and such a block's outputs neither.
//
// A block that deletes its source appends its "wrote" lines and "finished"
// from its own process, before the delete; nothing is recorded of it after
// that, whatever ends the block.
//
// Paths are the Windows paths of the script (drive Z: is the POSIX root).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzor::journal {

struct BlockPlan {
    std::size_t listIndex = 0;  // the item of the main window's list the block converts
    std::string source;
    std::vector<std::string> outputs;
    std::vector<std::string> temporaries;
    bool deletesSource = false;
    // The source as the console names it ("Artist\\Album\\01.flac", below the
    // dropped folder); empty for the source's file name.
    std::string shownName{};
    std::string command{};  // the digest of its command lines; empty from an earlier format
    bool operator==(const BlockPlan&) const = default;
};

// A file as a finished block left it: an output that is up to date as long
// as it is still so.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// What a look at a file tells of which file it is: enough to tell a file
// replaced under the same name, whatever time it carries (mv, unzip and
// cp -p keep an older one). Neither the device nor the change time: a
// chmod -R, or a disk that comes back under another device number, changes
// no file.
struct FileState {
    FileStamp stamp;
    std::uint64_t inode = 0;
    bool operator==(const FileState&) const = default;
};

// What an output was made from: its source as the block found it before it
// ran, and the digest of the block's command lines.
struct MadeFrom {
    std::string source;
    FileState sourceState;
    std::string command;
    bool operator==(const MadeFrom&) const = default;
};

struct KnownOutput {
    std::string path;
    FileStamp stamp;
    std::optional<MadeFrom> madeFrom{};  // nothing from a journal of the earlier format
    bool operator==(const KnownOutput&) const = default;
};

struct JobPlan {
    std::string id;
    std::string scriptDigest;
    std::vector<BlockPlan> blocks;  // in script order
    std::size_t skipped = 0;        // items of the list left out as up to date
    std::size_t listed = 0;         // items in the list
    std::vector<KnownOutput> known; // outputs earlier jobs finished
    bool operator==(const JobPlan&) const = default;
};

enum class BlockState { Waiting, Started, Finished, Failed, Interrupted };

struct BlockRecord {
    BlockState state = BlockState::Started;
    std::size_t block = 0;
    std::int64_t unixMs = 0;
    std::string reason;       // failed only
    std::string failingLine;  // failed only
    bool operator==(const BlockRecord&) const = default;

    static BlockRecord Of(BlockState state, std::size_t block, std::int64_t unixMs, std::string reason = {},
                          std::string failingLine = {}) {
        return {state, block, unixMs, std::move(reason), std::move(failingLine)};
    }
};

struct Journal {
    JobPlan plan;
    bool planned = false;  // Go's part is whole
    std::vector<BlockRecord> records;
    std::vector<std::pair<std::size_t, KnownOutput>> wrote;  // block, output
    std::optional<std::int64_t> endedMs;
    bool operator==(const Journal&) const = default;

    // Each block's last recorded state; Waiting before its first record.
    std::vector<BlockState> States() const;
    // Every output known to be finished: the plan's known ones, then those
    // of this job's finished blocks (which win where a path is both).
    std::vector<KnownOutput> FinishedOutputs() const;
};

// Go's part: the header and the plan, ending with "planned".
std::string PlanText(const JobPlan& plan);
// The lines every journal of the job id starts with, whatever its plan: a
// file that no longer starts so was written over by another job.
std::string JournalHead(std::string_view jobId);
// One appended line.
std::string RecordLine(const BlockRecord& record);
std::string EndedLine(std::int64_t unixMs);
std::string WroteLine(std::size_t block, const KnownOutput& output);

// Reads a journal's text as it grows: each Feed takes the bytes appended
// since the one before, and a line not yet ended waits for the rest of it.
// Records naming a block the plan does not have are left out.
class JournalReader {
public:
    JournalReader() = default;
    // Carries on after Go's part of the text, whose plan is known without
    // reading it back.
    explicit JournalReader(JobPlan plan);

    // False once the text is no journal: its first line is not the
    // journal's, or a line breaks the format. It then takes nothing more.
    bool Feed(std::string_view appended);
    // The first line was the journal's, and no line broke the format.
    bool Valid() const { return headerRead_ && !broken_; }
    // The whole lines read so far.
    const Journal& Read() const { return journal_; }
    Journal Take() && { return std::move(journal_); }

private:
    void TakeLine(std::string_view line);

    Journal journal_;
    std::string partialLine_;
    bool headerRead_ = false;
    bool broken_ = false;
};

// The journal a text holds, whole lines only; nothing when it is no
// journal.
std::optional<Journal> ReadJournal(std::string_view text);

// A digest of the job script's bytes (text followed by tail), so that
// cadenzor-cmd takes a journal only for the script it was written for.
std::string ScriptDigest(std::string_view scriptText, std::string_view tail = {});

// A fresh job id.
std::string NewJobId();

// The journal and lock that belong beside a script: "X.bat" -> "X.job", "X.lock".
std::string JournalPathFor(const std::string& scriptPath);
std::string LockPathFor(const std::string& scriptPath);

}  // namespace cadenzor::journal
