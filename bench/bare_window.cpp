// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a main window with a menu, reporting its first frame the same
// way the program does.

#include "app/startup_probe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    startup_step("main");
    QApplication app(argc, argv);
    startup_step("application");
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datei"))->addAction(QStringLiteral("&Beenden"));
    window.setCentralWidget(new QLabel(QStringLiteral("Dyro")));
    window.resize(640, 480);
    startup_step("window");
    watch_startup(&window);
    window.show();
    startup_step("show");
    return app.exec();
}
