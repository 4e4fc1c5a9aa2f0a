#pragma once

// The picture of a job as it runs, for the documentation: the main window
// and its console on a real X display, mid-job.

#include <QString>

namespace cadenzor {

// Drops the library folder on a main window, converts it with LAME -V2 into
// output through the real console, and once one item is done, one failed
// and one still converting, saves the whole screen as job.png into folder.
// Returns the file written; empty when the job never got there.
QString RenderJobPicture(const QString& folder, const QString& library, const QString& output);

}  // namespace cadenzor
