/*
 * Builds the journal's plan of a job from the files each item touches. BlocksFor turns each item
 * into a block with its list index, source, temporaries and command digest, and works out its
 * outputs from the files it writes. PlanFor adds a fresh job id and the script digest.
 */
#include "journal/job_plan.h"

#include <algorithm>

#include "jobscript/job_script_parts.h"

namespace cadenzor::journal {

JobPlan PlanFor(const std::vector<ItemFiles>& items, std::string_view scriptText,
                const std::vector<std::size_t>& listIndices) {
    JobPlan plan;
    plan.id = NewJobId();
    // The tail is the CR LF that the written file gains, so this digest matches the bytes on disk.
    plan.scriptDigest = ScriptDigest(scriptText, "\r\n");
    plan.blocks = BlocksFor(items, scriptText, listIndices);
    return plan;
}

std::vector<BlockPlan> BlocksFor(const std::vector<ItemFiles>& items, std::string_view scriptText,
                                 const std::vector<std::size_t>& listIndices) {
    std::vector<std::string> commands = BlockCommandDigests(scriptText);
    // When the script's blocks don't pair one-to-one with the items, every block gets an empty
    // command digest rather than another block's.
    if (commands.size() != items.size()) commands.assign(items.size(), std::string());
    std::vector<BlockPlan> blocks;
    blocks.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemFiles& item = items[i];
        BlockPlan block{.listIndex = listIndices.empty() ? i : listIndices[i],
                        .source = item.source,
                        .outputs = {},
                        .temporaries = item.temporaries,
                        .deletesSource = item.deletesSource,
                        .shownName = {},
                        .command = std::move(commands[i])};
        // A path written more often than it is moved or deleted stays (oggdec's
        // WAV moved into the folder it already lies in is written twice).
        for (const std::string& path : item.writes) {
            // Example: writes {a.wav, a.wav, a.ogg} with temporaries {a.wav} give outputs {a.wav,
            // a.ogg}, since 2 > 1 and 1 > 0. The listed check keeps the repeated a.wav from being
            // added twice.
            const auto written = std::count(item.writes.begin(), item.writes.end(), path);
            const auto taken = std::count(item.temporaries.begin(), item.temporaries.end(), path);
            const bool listed = std::find(block.outputs.begin(), block.outputs.end(), path) != block.outputs.end();
            if (written > taken && !listed) block.outputs.push_back(path);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace cadenzor::journal
