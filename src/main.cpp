#include <QApplication>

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
    window.show();
    return app.exec();
}
