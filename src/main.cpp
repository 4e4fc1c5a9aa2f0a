#include <QApplication>

#include "mainwindow/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    cadenzor::frmMain window;
    window.Load();
    window.show();
    return app.exec();
}
