/*
 * Go uses these to prepare a job that keeps a journal beside its script. It refuses to delete
 * sources with no declared length, picks the items to skip from the previous journal, and writes
 * the new plan. DecideSkips works on the full item list and script. Its kept indices and listed
 * count then reach WriteJobJournal together with the items and script Go rebuilt for the kept
 * items.
 */
#include "mainwindow/go_journal.h"

#include "audiolength/audio_length.h"
#include "journal/job_plan.h"
#include "journal/up_to_date.h"
#include "platform/display_path.h"

namespace cadenzor {

std::optional<Refusal> CheckSourcesDeclareLength(Platform& platform, const std::vector<ItemFiles>& items) {
    for (const ItemFiles& item : items) {
        // Items that keep their source are passed over without reading it. Only the first item
        // that would delete a source with no declared length is reported.
        if (!item.deletesSource || audiolength::DeclaredLength(platform.ToNativePath(item.source))) continue;
        return Refusal{"The listed file \"" + DisplayPath(item.source) +
                           "\" does not say how long it plays, so its output could not be checked before the file "
                           "is deleted, and the job was not started. Please untick \"Delete source files\" to "
                           "convert it.",
                       MessageIcon::Warning};
    }
    return std::nullopt;
}

SkipDecision DecideSkips(FileFactsCache& facts, const std::string& scriptPath, const std::vector<ItemFiles>& items,
                         const std::string& scriptText, bool skip) {
    Platform& platform = facts.platform();
    SkipDecision decision;
    decision.listed = items.size();
    const journal::FileStateOf stateOf = [&facts](const std::string& path) -> std::optional<journal::FileState> {
        const std::optional<FileFacts>& found = facts.Of(path);
        if (!found) return std::nullopt;
        return journal::FileState{{found->size, found->mtimeNs}, found->id.index};
    };
    std::vector<journal::KnownOutput> finished;
    // A missing or unreadable earlier journal leaves finished empty, so no earlier output feeds
    // the judgement or known.
    if (const auto text = platform.ReadFile(journal::JournalPathFor(scriptPath))) {
        if (const auto earlier = journal::ReadJournal(*text)) finished = earlier->FinishedOutputs();
    }
    // Without skip every flag is false, so each index from 0 to items.size()-1 is kept in order.
    const std::vector<bool> upToDate =
        skip ? journal::UpToDateItems(items, scriptText, finished, stateOf) : std::vector<bool>(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!upToDate[i]) decision.kept.push_back(i);
    }
    decision.known = journal::StillAsTheyWere(finished, stateOf);
    return decision;
}

std::optional<WrittenJournal> WriteJobJournal(Platform& platform, const std::string& scriptPath,
                                              const std::string& jobId, const std::vector<ItemFiles>& items,
                                              const std::string& scriptText, const SkipDecision& skips,
                                              const std::vector<JobItem>& listed) {
    WrittenJournal written{journal::PlanFor(items, scriptText, skips.kept), 0};
    journal::JobPlan& plan = written.plan;
    plan.id = jobId;
    // kept holds indices into the full list, so skipped is the difference: 10 listed with 7 kept
    // records 3 skipped.
    plan.skipped = skips.listed - skips.kept.size();
    plan.listed = skips.listed;
    plan.known = skips.known;
    // Rows name the blocks only when the two line up one to one; otherwise shownName stays as
    // PlanFor left it.
    if (listed.size() == plan.blocks.size()) {
        for (std::size_t i = 0; i < listed.size(); ++i) plan.blocks[i].shownName = PathBelowDroppedFolder(listed[i]);
    }
    const std::string text = journal::PlanText(plan);
    if (!platform.WriteFile(journal::JournalPathFor(scriptPath), text, false)) return std::nullopt;
    written.bytes = text.size();
    return written;
}

std::string PathBelowDroppedFolder(const JobItem& item) {
    // The relative folder starts with the dropped folder's own name.
    const std::size_t below = item.relativeFolder.find('\\');
    // For relativeFolder "Music\Artist\Album\" and name "01.flac", the first backslash is at 5 and
    // the result is "Artist\Album\01.flac". "Music\" alone, or a folder with no backslash, gives
    // empty.
    if (below == std::string::npos || below + 1 == item.relativeFolder.size()) return {};
    return item.relativeFolder.substr(below + 1) + item.name;
}

}  // namespace cadenzor
