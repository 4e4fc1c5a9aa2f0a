#include <QApplication>
#include <QFileInfo>
#include <QStringList>

#include "icon/app_icon.h"
#include "mainwindow/main_window.h"
#include "widgets/design_font.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Every window's, the dialogs' too.
    QApplication::setWindowIcon(cadenzor::CadenzorIcon());
    cadenzor::UseFormFont();
    cadenzor::frmMain window;
    window.Load();
    // Files and folders named on the command line (a file manager's "Open
    // with") are added as a drop of them would add them.
    QStringList paths;
    for (const QString& argument : QApplication::arguments().mid(1)) paths << QFileInfo(argument).absoluteFilePath();
    if (!paths.isEmpty()) window.AddDroppedPaths(paths);
    window.show();
    return app.exec();
}
