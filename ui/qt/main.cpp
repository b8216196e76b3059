/*
 * Creates the application object before the window, then runs the event loop.
 */
#include "tapplication.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
