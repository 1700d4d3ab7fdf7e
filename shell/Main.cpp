// trackmason: the desktop application; the one application object and the framework's start.
#include "platform/FileSizeLimit.h"
#include "platform/ui/WinApp.h"
#include "shell/ConvertApp.h"

CConvertApp theApp;

int main(int argc, char** argv)
{
    platform::TakeFileSizeLimitAsWriteError();
    return AfxWinMain(argc, argv);
}
