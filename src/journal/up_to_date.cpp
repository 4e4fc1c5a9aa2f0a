/*
 * Decides which listed items need no new conversion, and which finished outputs are carried into
 * the next journal. UpToDateItems indexes the finished outputs by path. It builds the blocks the
 * script would run for the items through BlocksFor, then checks each block's outputs against that
 * index and against the disk through the caller's stateOf. StillAsTheyWere filters the same list
 * by the disk alone. Both rely on StillAsItWas, which compares size and modification time only.
 */
#include "journal/up_to_date.h"

#include <unordered_map>

#include "journal/job_plan.h"

namespace cadenzor::journal {

namespace {

// An output is unchanged while a look still finds it with the recorded size and modification time;
// its inode is not compared, and a missing file fails.
bool StillAsItWas(const KnownOutput& output, const FileStateOf& stateOf) {
    const std::optional<FileState> now = stateOf(output.path);
    return now && now->stamp == output.stamp;
}

}  // namespace

std::vector<bool> UpToDateItems(const std::vector<ItemFiles>& items, std::string_view scriptText,
                                const std::vector<KnownOutput>& finished, const FileStateOf& stateOf) {
    std::unordered_map<std::string_view, const KnownOutput*> known;
    known.reserve(finished.size());
    // A later entry for the same path replaces an earlier one; the keys view the paths inside
    // finished, which outlives the map.
    for (const KnownOutput& output : finished) known[output.path] = &output;
    // Taken as one block per item, in the items' order, so blocks[i] belongs to items[i].
    const std::vector<BlockPlan> blocks = BlocksFor(items, scriptText);
    std::vector<bool> upToDate(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BlockPlan& block = blocks[i];
        const std::optional<FileState> source = stateOf(block.source);
        // A missing source, a block without a command digest (earlier format) or a block naming no
        // output is never up to date.
        bool fresh = source.has_value() && !block.command.empty() && !block.outputs.empty();
        for (const std::string& output : block.outputs) {
            if (!fresh) break;
            const auto entry = known.find(output);
            const std::optional<MadeFrom>* made = entry == known.end() ? nullptr : &entry->second->madeFrom;
            // Every output must match: an unknown path, or a known one without madeFrom (earlier
            // format), makes the item stale.
            fresh = made && made->has_value() && (*made)->source == block.source && (*made)->sourceState == *source &&
                    (*made)->command == block.command && StillAsItWas(*entry->second, stateOf);
        }
        upToDate[i] = fresh;
    }
    return upToDate;
}

std::vector<KnownOutput> StillAsTheyWere(const std::vector<KnownOutput>& finished, const FileStateOf& stateOf) {
    std::vector<KnownOutput> still;
    for (const KnownOutput& output : finished) {
        if (output.madeFrom && StillAsItWas(output, stateOf)) still.push_back(output);
    }
    return still;
}

}  // namespace cadenzor::journal
