// The floor of the start benchmark: the least a Qt program with the program's kind of window
// does before its first painted frame. A main window with a menu bar and an OpenGL widget
// that clears to the canvas's background colour, nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace {

class Canvas : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override {
        glClearColor(246 / 255.0f, 245 / 255.0f, 247 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : {"File", "Edit", "View", "Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("New"));
        menu->addAction(QStringLiteral("Close"));
    }
    window.setCentralWidget(new Canvas);
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.resize(1300, 850);
    window.show();
    return application.exec();
}
