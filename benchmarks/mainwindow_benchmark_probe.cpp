// Started by mainwindow_benchmark: shows one window and exits as soon as it
// has been shown, without tearing anything down (the figure is start-up).
// "main" shows Cadenzor's main window after its start-up; "peer" a plain Qt
// window built the same way with the same visible widgets; "bare" an empty
// QWidget, the floor every start-up pays.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "icon/app_icon.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_design.h"
#include "widgets/design_font.h"
#include "widgets/push_check_box.h"

namespace {

[[noreturn]] void ExitShown(QWidget& window) {
    window.show();
    QApplication::processEvents();
    std::_Exit(window.isVisible() ? 0 : 1);
}

// What a hand-written Qt program with the main window's visible controls
// does: the form font first, its own icon, then each control placed by its
// pixels and in its font (bold Go, monospace + and -, serif ...), one
// editable options box, the codec list filled.
[[noreturn]] void ShowPeer() {
    cadenzor::UseFormFont();
    QWidget window;
    window.setWindowIcon(cadenzor::CadenzorIcon());
    window.resize(401, 293);
    auto place = [&window](QWidget* control, int left, int top, int width, int height) {
        control->setParent(&window);
        control->setGeometry(left, top, width, height);
    };
    auto label = [&window](const char* caption, int left, int top) {
        auto* control = new QLabel(QString::fromLatin1(caption), &window);
        control->adjustSize();
        control->move(left, top);
    };
    auto* files = new QTreeWidget;
    files->setHeaderLabels({QStringLiteral("Files")});
    place(files, 4, 4, 327, 201);
    // The font the design gives the main window's control of that name.
    auto fontOf = [&window](QWidget* control, std::string_view name) {
        for (const cadenzor::ControlDesign& design : cadenzor::MainWindowDesign())
            if (design.name == name) control->setFont(cadenzor::DesignFont(design.font, window.font()));
        return control;
    };
    const char* buttons[] = {"Add files", "Remove", "Clear", "Options", "Locations", "Help", "Go"};
    int top = 4;
    for (const char* caption : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(caption));
        place(button, 336, top, 61, 25);
        if (std::strcmp(caption, "Go") == 0) fontOf(button, "cmdGo");
        top += 25;
        if (top == 79) {
            place(new cadenzor::PushCheckBox(QStringLiteral("On top")), 336, top, 61, 25);
            top += 25;
        }
    }
    label("Codec:", 4, 215);
    auto* codecs = new QComboBox;
    for (int i = 0; i < 35; ++i) codecs->addItem(QStringLiteral("Codec %1").arg(i));
    place(codecs, 70, 211, 140, 21);
    place(new QCheckBox(QStringLiteral("Delete source files")), 220, 211, 110, 21);
    place(new QCheckBox(QStringLiteral("Add tags")), 335, 211, 67, 21);
    label("Options:", 4, 242);
    auto* options = new QComboBox;
    options->setEditable(true);
    place(options, 70, 237, 261, 21);
    place(fontOf(new QPushButton(QStringLiteral("+")), "cmd_AddPreset"), 336, 237, 30, 21);
    place(fontOf(new QPushButton(QStringLiteral("-")), "cmd_RmvPreset"), 367, 237, 30, 21);
    label("Output folder:", 4, 269);
    place(new QLineEdit, 70, 264, 261, 21);
    place(fontOf(new QPushButton(QStringLiteral("...")), "Command1"), 336, 264, 30, 21);
    place(new QPushButton(QStringLiteral("?")), 367, 264, 30, 21);
    ExitShown(window);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "main";
    if (std::strcmp(mode, "bare") == 0) {
        QWidget window;
        ExitShown(window);
    }
    if (std::strcmp(mode, "peer") == 0) ShowPeer();
    cadenzor::UseFormFont();
    cadenzor::frmMain window;
    window.Load();
    ExitShown(window);
}
