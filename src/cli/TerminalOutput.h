#pragma once

#include <ostream>
#include <streambuf>

// What goes to a terminal passes through here: the data's control characters
// (an ESC that starts a colour, a title or a cursor move) are shown escaped as
// JSON writes them ("\u001b"), so a contact base cannot drive the terminal.
// Line ends and tabs pass. Files and pipes get the bytes as they are.
class CTerminalOutput final : public std::streambuf
{
public:
    explicit CTerminalOutput(std::ostream& terminal)
        : m_terminal(terminal)
    { }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* pData, std::streamsize nSize) override;
    int sync() override;

private:
    std::ostream& m_terminal;
};
