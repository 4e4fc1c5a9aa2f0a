#include "journal/up_to_date.h"

#include <map>

#include "journal/job_plan.h"

namespace cadenzor::journal {

std::vector<bool> UpToDateItems(const std::vector<ItemFiles>& items, const std::vector<KnownOutput>& finished,
                                const StampOf& stampOf) {
    std::map<std::string, FileStamp, std::less<>> known;
    for (const KnownOutput& output : finished) known[output.path] = output.stamp;
    const JobPlan plan = PlanFor(items, {});
    std::vector<bool> upToDate(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BlockPlan& block = plan.blocks[i];
        const std::optional<FileStamp> source = stampOf(block.source);
        bool fresh = source.has_value() && !block.outputs.empty();
        for (const std::string& output : block.outputs) {
            if (!fresh) break;
            const auto entry = known.find(output);
            const std::optional<FileStamp> now = stampOf(output);
            fresh = entry != known.end() && now && *now == entry->second && now->mtimeNs >= source->mtimeNs;
        }
        upToDate[i] = fresh;
    }
    return upToDate;
}

std::vector<KnownOutput> StillAsTheyWere(const std::vector<KnownOutput>& finished, const StampOf& stampOf) {
    std::vector<KnownOutput> still;
    for (const KnownOutput& output : finished) {
        if (stampOf(output.path) == output.stamp) still.push_back(output);
    }
    return still;
}

}  // namespace cadenzor::journal
