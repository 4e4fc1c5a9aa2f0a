#pragma once

// Follows the journal of the job this window started: re-reads go.job when
// it changes (a file watcher, with a short poll behind it, since watchers
// miss appends on some file systems) and tells whether the interpreter
// still holds the job's lock. It stops once the job is over.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "journal/journal.h"

namespace cadenzor {

class JobWatcher : public QObject {
    Q_OBJECT
public:
    explicit JobWatcher(QObject* parent = nullptr);

    // Native paths of the journal and the lock; only the journal of this
    // job id is taken.
    void Watch(const std::string& journalPath, const std::string& lockPath, const std::string& jobId);
    void Stop();
    bool Watching() const { return !jobId_.empty(); }

    // The job's journal as last read; nothing before Go's part is whole.
    const std::optional<journal::Journal>& Current() const { return journal_; }
    // The interpreter had the job and let go of the lock.
    bool InterpreterGone() const { return interpreterGone_; }

signals:
    void Changed();

private:
    void Read();

    QFileSystemWatcher files_;
    QTimer poll_;
    QTimer settle_;
    std::string journalPath_;
    std::string lockPath_;
    std::string jobId_;
    std::optional<journal::Journal> journal_;
    bool lockSeenHeld_ = false;
    bool interpreterGone_ = false;
};

}  // namespace cadenzor
