/*
 * Starts the program: the application comes first because its window owns the form, and is
 * destroyed last; the form must be set as main form before Run shows it.
 */
#include <windows.h>

#include "tapplication.h"
#include "tform1.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int showCommand) {
    TApplication application;
    TForm1 Form1(application.Handle());
    application.SetMainForm(Form1.Handle());
    return application.Run(showCommand);
}
