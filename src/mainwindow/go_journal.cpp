#include "mainwindow/go_journal.h"

#include "audiolength/audio_length.h"
#include "journal/job_plan.h"
#include "platform/display_path.h"

namespace cadenzor {

std::optional<Refusal> CheckSourcesDeclareLength(Platform& platform, const std::vector<ItemFiles>& items) {
    for (const ItemFiles& item : items) {
        if (!item.deletesSource || audiolength::DeclaredLength(platform.ToNativePath(item.source))) continue;
        return Refusal{"The listed file \"" + DisplayPath(item.source) +
                           "\" does not say how long it plays, so its output could not be checked before the file "
                           "is deleted, and the job was not started. Please untick \"Delete source files\" to "
                           "convert it.",
                       MessageIcon::Warning};
    }
    return std::nullopt;
}

bool WriteJobJournal(Platform& platform, const std::string& scriptPath, const std::string& jobId,
                     const std::vector<ItemFiles>& items, const std::string& scriptText) {
    journal::JobPlan plan = journal::PlanFor(items, scriptText);
    plan.id = jobId;
    return platform.WriteFile(journal::JournalPathFor(scriptPath), journal::PlanText(plan), false);
}

}  // namespace cadenzor
