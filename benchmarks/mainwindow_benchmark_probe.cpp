// Started by mainwindow_benchmark: shows one window and exits as soon as it
// has been shown, without tearing anything down (the figure is start-up). "main" shows Cadenzor's main window after its start-up;
// "bare" shows an empty QWidget, the baseline started the same way.

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "mainwindow/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    if (bare) {
        QWidget window;
        window.show();
        QApplication::processEvents();
        std::_Exit(window.isVisible() ? 0 : 1);
    }
    cadenzor::frmMain window;
    window.Load();
    window.show();
    QApplication::processEvents();
    std::_Exit(window.isVisible() ? 0 : 1);
}
