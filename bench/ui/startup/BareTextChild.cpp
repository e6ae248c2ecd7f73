#include "AnsweredThenExit.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>

// The bare window with one word on it: the least a window that shows text costs, since the first
// text reads the system's font configuration.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel("Ready"));
    // Laid out before it is shown, as a window's layout settles before it reaches the screen.
    window.layout()->activate();
    window.showMaximized();
    return ExitWhenAnswering(window);
}
