#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include "icon/app_icon.h"
#include "mainwindow/main_window.h"
#include "platform/qt/open_paths_link.h"
#include "platform/platform.h"
#include "widgets/design_font.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Files and folders named on the command line (a file manager's "Open
    // with") are added as a drop of them would add them, by the window of
    // this data folder that runs already, if any.
    QStringList paths;
    for (const QString& argument : QApplication::arguments().mid(1)) paths << QFileInfo(argument).absoluteFilePath();
    const QString serverName = cadenzor::OpenPathsServerName(cadenzor::CurrentPlatform().DataFolder());
    if (!paths.isEmpty() && cadenzor::SendPathsToRunningWindow(serverName, paths)) return 0;

    // Every window's, the dialogs' too.
    QApplication::setWindowIcon(cadenzor::CadenzorIcon());
    cadenzor::UseFormFont();
    cadenzor::frmMain window;
    window.Load();
    if (!paths.isEmpty()) window.AddDroppedPaths(paths);
    window.AcceptPathsFrom(serverName);
    window.show();
    return app.exec();
}
