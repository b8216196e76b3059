#include <csignal>

#include "tapplication.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
    // A file that reaches the file-size limit is then a write error shown in
    // the error box, not a silent end by the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    TApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
