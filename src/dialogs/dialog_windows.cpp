/*
 * Opens the Locations and Options dialogs modally through the shared loaded instances, and a fresh
 * About box on the stack each time. It also renders each dialog to a PNG through local instances
 * that are destroyed on return.
 */
#include "dialogs/dialog_windows.h"

#include <QDir>
#include <QPixmap>

#include "dialogs/about_box.h"
#include "dialogs/dialog_settings.h"
#include "dialogs/locations_dialog.h"
#include "dialogs/main_window_link.h"
#include "dialogs/options_dialog.h"

namespace cadenzor {
namespace {

bool SavePicture(QWidget& window, const QString& path) { return window.grab().save(path, "PNG"); }

}  // namespace

void ShowLocationsDialog() { Locations().exec(); }

void ShowOptionsDialog() { Options().exec(); }

void ShowAboutBox() {
    MainWindowLink* link = CurrentMainWindowLink();
    // Parented to the main window when one is linked, and destroyed when this function returns.
    AboutBox box(link ? link->Window() : nullptr);
    box.exec();
}

QStringList RenderDialogPictures(const QString& folder) {
    QStringList written;
    const QDir dir(folder);
    auto save = [&](QWidget& window, const QString& name) {
        const QString path = dir.filePath(name);
        // A failed save leaves the path out of the returned list.
        if (SavePicture(window, path)) written << path;
    };
    LocationsDialog locations;
    for (int tab = 1; tab <= 3; ++tab) {
        // ShowTab counts tabs from 1, as the file names do.
        locations.ShowTab(tab);
        save(locations, QStringLiteral("frmLocations-%1.png").arg(tab));
    }
    OptionsDialog options;
    save(options, QStringLiteral("frmTag.png"));
    AboutBox about;
    save(about, QStringLiteral("frmAbout.png"));
    return written;
}

}  // namespace cadenzor
