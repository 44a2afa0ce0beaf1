#include "app/ContactGenApp.h"

#include "app/ContactGenDlg.h"

CContactGenApp::CContactGenApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // No name of our own: the title of message boxes is the executable's name.
}

CContactGenApp::~CContactGenApp() = default;

bool CContactGenApp::InitInstance()
{
    CContactGenDlg dlg;
    dlg.DoModal();
    return false;
}

int CContactGenApp::Run()
{
    InitInstance();
    return 0;
}
