#include "mainwindow/screenshot_job.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QRect>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"

namespace cadenzor {

namespace {

struct StateCounts {
    int done = 0;
    int failed = 0;
    int converting = 0;
};

StateCounts CountStates(const FileListView& list) {
    StateCounts counts;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QString state = list.topLevelItem(row)->data(0, FileListView::kJobStateRole).toString();
        counts.done += state == QStringLiteral("done");
        counts.failed += state == QStringLiteral("failed");
        counts.converting += state == QStringLiteral("converting");
    }
    return counts;
}

// Runs the event loop until the job shows a finished, a failed and a
// running item at once, or the time is up.
bool WaitForMidJob(const FileListView& list, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 100);
        const StateCounts counts = CountStates(list);
        if (counts.done > 0 && counts.failed > 0 && counts.converting > 0) return true;
        QThread::msleep(50);
    }
    return false;
}

void PumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

}  // namespace

QString RenderJobPicture(const QString& folder, const QString& library, const QString& output) {
    frmMain window;
    window.Load();
    auto* codecs = window.findChild<QComboBox*>(QStringLiteral("cmbEnc"));
    codecs->setCurrentIndex(codecs->findText(QStringLiteral("LAME")));
    window.OptionsBoxFor("LAME")->setEditText(QStringLiteral("-V2"));
    window.AddDroppedPaths({library});
    window.findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(output);
    // Wide enough for the title's progress to be read whole.
    window.resize(window.width() * 3 / 2, window.height());
    window.show();
    PumpFor(500);
    // At the screen's top right, frame and all, beside the console.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(screen.right() + 1 - window.frameGeometry().width(), screen.top());
    PumpFor(300);
    window.findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();

    if (!WaitForMidJob(*window.FileList(), 120000)) return {};
    // Long enough for the console's status area to draw the same moment.
    PumpFor(700);
    const QString picture = folder + QStringLiteral("/job.png");
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(picture)) return {};
    return picture;
}

}  // namespace cadenzor
