// Renders the main window (and the dialogs) to PNG files, headless:
//   cadenzor-screenshot <folder>
// The window is loaded as at start-up, with two files in its list and LAME
// chosen, so the picture shows a job being put together.
//   cadenzor-screenshot --job <folder> <library folder> <output folder>
// runs a real job on an X display and pictures it mid-way (screenshot_job.h).

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <string_view>

#include "dialogs/dialog_windows.h"
#include "mainwindow/file_list_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/options_box.h"
#include "mainwindow/screenshot_job.h"
#include "platform/qt/ansi_text.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 5 && std::string_view(argv[1]) == "--job") {
        const QString written = cadenzor::RenderJobPicture(cadenzor::FromAnsi(argv[2]), cadenzor::FromAnsi(argv[3]),
                                                           cadenzor::FromAnsi(argv[4]));
        if (written.isEmpty()) return 1;
        std::printf("%s\n", cadenzor::ToAnsi(written).c_str());
        return 0;
    }
    const QString folder = argc > 1 ? cadenzor::FromAnsi(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    cadenzor::frmMain window;
    window.Load();
    window.FileList()->AddFiles(
        {{"Z:\\home\\user\\music\\", "01 - Overture.wav"}, {"Z:\\home\\user\\music\\", "02 - Allegro.wav"}});
    auto* codecs = window.findChild<QComboBox*>(QStringLiteral("cmbEnc"));
    codecs->setCurrentIndex(codecs->findText(QStringLiteral("LAME")));
    window.OptionsBoxFor("LAME")->setEditText(QStringLiteral("-V2"));
    window.show();
    QApplication::processEvents();

    QStringList written;
    const QString mainPicture = folder + QStringLiteral("/frmMain.png");
    if (window.grab().save(mainPicture)) written << mainPicture;
    written << cadenzor::RenderDialogPictures(folder);
    for (const QString& file : written) std::printf("%s\n", cadenzor::ToAnsi(file).c_str());
    return written.isEmpty() ? 1 : 0;
}
