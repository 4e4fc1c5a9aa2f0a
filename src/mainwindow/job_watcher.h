#pragma once

// Follows the journal of the job this window started: reads what was
// appended to go.job when it changes (a file watcher, with a short poll
// behind it, since watchers miss appends on some file systems) and tells
// whether the interpreter still holds the job's lock. It stops once the job
// is over.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <string>

#include "journal/journal.h"
#include "platform/platform.h"

namespace cadenzor {

class JobWatcher : public QObject {
    Q_OBJECT
public:
    explicit JobWatcher(QObject* parent = nullptr);

    // Native paths of the journal and the lock, and the plan Go wrote as
    // the journal's first planBytes bytes: the job's states start from it,
    // and only what is appended after it is read. A journal written over
    // since is read whole, and taken only with the plan's job id.
    void Watch(const std::string& journalPath, const std::string& lockPath, journal::JobPlan plan,
               std::size_t planBytes);
    void Stop();
    bool Watching() const { return !jobId_.empty(); }

    // The job's journal as last read; nothing before a job was watched.
    const journal::Journal* Current() const { return reader_ ? &reader_->Read() : nullptr; }
    // The interpreter had the job and let go of the lock.
    bool InterpreterGone() const { return interpreterGone_; }

signals:
    void Changed();

private:
    // Tells of the journal as it is now; false when nothing could be read.
    bool Read();
    bool ReadAppended();

    QFileSystemWatcher files_;
    QTimer poll_;
    QTimer settle_;
    std::string journalPath_;
    std::string lockPath_;
    std::string jobId_;
    std::string head_;  // what the job's journal starts with
    std::optional<journal::JournalReader> reader_;
    // Which file the journal's path named when it was last read: a journal
    // replaced since is another file.
    std::optional<FileId> readFile_;
    std::uint64_t readBytes_ = 0;  // of readFile_, all fed to reader_
    bool lockSeenHeld_ = false;
    bool interpreterGone_ = false;
};

}  // namespace cadenzor
