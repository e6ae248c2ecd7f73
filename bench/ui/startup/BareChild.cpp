/*
 * Starts a bare maximized main window and exits once it first answers.
 */
#include "AnsweredThenExit.h"

#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.showMaximized();
    return ExitWhenAnswering(window);
}
