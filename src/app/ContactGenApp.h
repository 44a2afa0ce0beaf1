#pragma once

#include <QApplication>

// The program: runs the main dialog once and ends when it closes.
class CContactGenApp final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CContactGenApp)

public:
    CContactGenApp(int& argc, char** argv);
    ~CContactGenApp() override;

    // Runs the main dialog modally; always false: there is no loop of our own afterwards.
    bool InitInstance();

    // The whole run; the exit code.
    int Run();
};
