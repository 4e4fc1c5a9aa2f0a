// The files each block of a job touches: what the script's lines write,
// what they write and then move or delete, and whether the source goes.

#include "jobscript/job_files.h"

#include <gtest/gtest.h>

#include "job_fixture.h"

namespace cadenzor {
namespace {

using testing::Job;
using Paths = std::vector<std::string>;

// Switches a record to conversion through an intermediate WAV file and clears the pipe choice, so
// the block writes a WAV first and then encodes it, instead of piping.
JobRecord Intermediate(JobRecord record) {
    record.transcodeMode = TranscodeMode::Intermediate;
    record.pipeSelected = false;
    return record;
}

// One expectation: writes lists every path the block's lines write, in order; temporaries lists
// the ones among them that the block later moves or deletes.
struct FilesCase {
    const char* what;
    JobRecord job;
    Paths writes;
    Paths temporaries;
};

// One case of each kind of block, with and without an output folder.
std::vector<FilesCase> EveryKindOfBlock() {
    // Job() defaults to the output folder "D:\O\" and options "-x"; passing "" as the folder means
    // no output folder. Worked case: oggdec writes C:\M\a.wav, and a move line then carries it to
    // D:\O\a.wav, so both paths are written and the first is a temporary.
    return {
        {"encode into the output folder", Job("LAME", {"C:\\M\\a.wav"}), {"D:\\O\\a.mp3"}, {}},
        {"encode, the program names its output beside the source", Job("FLAC", {"C:\\M\\a.wav"}, "", ""),
         {"C:\\M\\a.flac"}, {}},
        {"encode into the source's folder", Job("LAME", {"C:\\M\\a.cda"}, "", ""), {"C:\\M\\a.mp3"}, {}},
        {"FAAD with an output folder", Job("FAAD", {"C:\\M\\a.aac"}), {"D:\\O\\a.wav"}, {}},
        {"FAAD writes beside its source by itself", Job("FAAD", {"C:\\M\\a.aac"}, "", ""), {"C:\\M\\a.wav"}, {}},
        {"MAD", Job("MAD", {"C:\\M\\a.mp3"}, "", ""), {"C:\\M\\a.wav"}, {}},
        {"Mpadec", Job("Mpadec", {"C:\\M\\a.mp2"}), {"D:\\O\\a.wav"}, {}},
        {"MusePack decoder", Job("MusePack decoder", {"C:\\M\\a.mpc"}), {"D:\\O\\a.wav"}, {}},
        {"Speex decoder", Job("Speex decoder", {"C:\\M\\a.spx"}, "", ""), {"C:\\M\\a.wav"}, {}},
        {"WavPack decoder with an output folder", Job("WavPack decoder", {"C:\\M\\a.wv"}), {"D:\\O\\a.wav"}, {}},
        {"WavPack decoder writes beside its source by itself", Job("WavPack decoder", {"C:\\M\\a.wv"}, "", ""),
         {"C:\\M\\a.wav"}, {}},
        {"oggdec writes beside its source, the move line carries the WAV off",
         Job("Ogg Vorbis decoder", {"C:\\M\\a.ogg"}), {"C:\\M\\a.wav", "D:\\O\\a.wav"}, {"C:\\M\\a.wav"}},
        {"oggdec without an output folder", Job("Ogg Vorbis decoder", {"C:\\M\\a.ogg"}, "", ""), {"C:\\M\\a.wav"}, {}},
        {"oggdec on any source", Job("Ogg Vorbis decoder", {"C:\\M\\a.mp3"}), {"C:\\M\\a.wav", "D:\\O\\a.wav"},
         {"C:\\M\\a.wav"}},
        {"two-way codec decodes its own file", Job("FLAC", {"C:\\M\\a.flac"}), {"D:\\O\\a.wav"}, {}},
        {"two-way codec decodes beside the source", Job("OptimFrog", {"C:\\M\\a.ofr"}, "", ""), {"C:\\M\\a.wav"}, {}},
        {"Monkey's Audio decompresses", Job("Monkey's Audio", {"C:\\M\\a.ape"}, "", "-d"), {"C:\\M\\a.wav"}, {}},
        {"Monkey's Audio only verifies", Job("Monkey's Audio", {"C:\\M\\a.ape"}, "", "-v"), {}, {}},
        {"LAME decodes", Job("LAME", {"C:\\M\\a.mp3"}, "", "--decode"), {"C:\\M\\a.wav"}, {}},
        {"LAME re-encodes", Job("LAME", {"C:\\M\\a.mp2"}, "D:\\O\\", "-b 128"), {"D:\\O\\a.mp3"}, {}},
        {"pipe", Job("LAME", {"C:\\M\\a.flac"}), {"D:\\O\\a.mp3"}, {}},
        {"pipe from an Ogg source", Job("Speex encoder", {"C:\\M\\a.ogg"}), {"D:\\O\\a.spx"}, {}},
        {"the Ogg Vorbis encoder reads FLAC itself", Job("Ogg Vorbis encoder", {"C:\\M\\a.flac"}), {"D:\\O\\a.ogg"},
         {}},
        {"intermediate WAV", Intermediate(Job("LAME", {"C:\\M\\a.flac"})), {"D:\\O\\a.wav", "D:\\O\\a.mp3"},
         {"D:\\O\\a.wav"}},
        {"intermediate WAV beside the source", Intermediate(Job("FLAC", {"C:\\M\\a.mp3"}, "", "")),
         {"C:\\M\\a.wav", "C:\\M\\a.flac"}, {"C:\\M\\a.wav"}},
        {"intermediate WAV of an Ogg source, moved from beside it", Intermediate(Job("LAME", {"C:\\M\\a.ogg"})),
         {"C:\\M\\a.wav", "D:\\O\\a.wav", "D:\\O\\a.mp3"}, {"C:\\M\\a.wav", "D:\\O\\a.wav"}},
        {"intermediate WAV of an Ogg source without an output folder",
         Intermediate(Job("LAME", {"C:\\M\\a.ogg"}, "", "")), {"C:\\M\\a.wav", "C:\\M\\a.mp3"},
         {"C:\\M\\a.wav"}},
        {"TTA source in intermediate mode", Intermediate(Job("NEncode", {"C:\\M\\a.tta"})),
         {"D:\\O\\a.wav", "D:\\O\\a.mp4"}, {"D:\\O\\a.wav"}},
    };
}

// Each single-item job gives one entry. Its source is the item's folder joined with its name, and
// it keeps the source, since Job() leaves deleteSources off.
TEST(JobFiles, NameWhatEachKindOfBlockWrites) {
    for (const FilesCase& c : EveryKindOfBlock()) {
        const std::vector<ItemFiles> files = JobFiles(c.job);
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(files[0].source, c.job.items[0].folder + c.job.items[0].name) << c.what;
        EXPECT_EQ(files[0].writes, c.writes) << c.what;
        EXPECT_EQ(files[0].temporaries, c.temporaries) << c.what;
        EXPECT_FALSE(files[0].deletesSource) << c.what;
    }
}

// An item from a dropped folder tree writes into the output folder plus its
// relative folder; what a program writes beside the source stays there, and
// without an output folder nothing moves at all.
TEST(JobFiles, ItemsFromAFolderTreeWriteBelowTheOutputFolder) {
    const auto mirrored = [](Paths paths) {
        for (std::string& path : paths)
            if (path.starts_with("D:\\O\\")) path.insert(5, "Lib\\Art\\");
        return paths;
    };
    // Each case is taken by value, so setting the relative folder changes only this copy.
    for (FilesCase c : EveryKindOfBlock()) {
        // The output folder is read before the item changes, to build the expected OutputFolderOf
        // result.
        const std::string outputFolder = c.job.folderText;
        c.job.items[0].relativeFolder = "Lib\\Art\\";
        const std::vector<ItemFiles> files = JobFiles(c.job);
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(files[0].writes, mirrored(c.writes)) << c.what;
        EXPECT_EQ(files[0].temporaries, mirrored(c.temporaries)) << c.what;
        // With no output folder the source's own folder is used, and the relative folder is not
        // added to it.
        EXPECT_EQ(OutputFolderOf(c.job, c.job.items[0]),
                  outputFolder.empty() ? std::string("C:\\M\\") : outputFolder + "Lib\\Art\\")
            << c.what;
    }
}

// Percent signs stay in the reported paths as they are, entries follow the list order, and every
// entry reports deletesSource when the job deletes sources.
TEST(JobFiles, OneEntryPerItemInListOrderWithRawPaths) {
    JobRecord job = Job("LAME", {"C:\\M 5%\\b.wav", "C:\\M\\a.flac", "C:\\M\\b.wav"}, "D:\\%OUT%\\", "-V2");
    job.deleteSources = true;
    // In intermediate mode only the FLAC item writes a WAV; the WAV items encode directly.
    job = Intermediate(job);
    const std::vector<ItemFiles> files = JobFiles(job);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].source, "C:\\M 5%\\b.wav");
    EXPECT_EQ(files[0].writes, Paths{"D:\\%OUT%\\b.mp3"});
    EXPECT_EQ(files[1].writes, (Paths{"D:\\%OUT%\\a.wav", "D:\\%OUT%\\a.mp3"}));
    EXPECT_EQ(files[2].source, "C:\\M\\b.wav");
    // Two items writing the same file are both reported; nothing merges them.
    EXPECT_EQ(files[2].writes, Paths{"D:\\%OUT%\\b.mp3"}) << "the same output twice is for the caller to see";
    for (const ItemFiles& item : files) EXPECT_TRUE(item.deletesSource);
}

// An empty result covers two situations: jobs made of one command rather than per-file blocks
// (tagger, gain tools), and jobs the builder refuses.
TEST(JobFiles, NoneForJobsWithoutFileBlocksOrRefusedJobs) {
    EXPECT_TRUE(JobFiles(Job("Tag", {"C:\\M\\a.mp3"})).empty());
    EXPECT_TRUE(JobFiles(Job("MP3Gain", {"C:\\M\\a.mp3"})).empty());
    EXPECT_TRUE(JobFiles(Job("VorbisGain", {"C:\\M\\a.ogg"})).empty());
    EXPECT_TRUE(JobFiles(Job("No such codec", {"C:\\M\\a.wav"})).empty());
    // One unsupported item, here ".xyz", refuses the whole job, so even a.wav gets no entry.
    EXPECT_TRUE(JobFiles(Job("LAME", {"C:\\M\\a.wav", "C:\\M\\b.xyz"})).empty());
    EXPECT_TRUE(JobFiles(Job("TooLAME", {"C:\\M\\a.flac"})).empty()) << "no pipe into TooLAME";
    // Without an output folder, re-encoding C:\M\a.mp3 with LAME would write C:\M\a.mp3 over its
    // own source.
    EXPECT_TRUE(JobFiles(Job("LAME", {"C:\\M\\a.mp3"}, "", "-V2")).empty()) << "the output would be its source";
}

}  // namespace
}  // namespace cadenzor
