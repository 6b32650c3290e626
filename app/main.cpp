#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("Frm_Haupt"));
    window.setWindowTitle(QStringLiteral("Dyro"));
    window.resize(813, 651);
    window.show();
    return app.exec();
}
