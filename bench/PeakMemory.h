#pragma once

#include <fstream>
#include <malloc.h>
#include <string>

// How far the resident memory's peak rises over a piece of work, from the
// kernel's own count (VmHWM in /proc/self/status), which writing 5 to
// /proc/self/clear_refs resets to the present size.
class CPeakMemory final
{
public:
    // Starts a measurement. Freed heap memory is given back first, so that
    // the work cannot hide its growth by reusing it.
    void Start()
    {
        malloc_trim(0);
        std::ofstream clearRefs("/proc/self/clear_refs");
        m_bValid = static_cast<bool>(clearRefs << "5" << std::flush);
        m_nStartKb = StatusKb("VmHWM:");
    }

    // The rise of the peak since Start in bytes; negative when this system
    // offers no way to measure it.
    double RiseBytes() const { return m_bValid ? static_cast<double>(StatusKb("VmHWM:") - m_nStartKb) * 1024.0 : -1.0; }

private:
    static long StatusKb(const std::string& strField)
    {
        std::ifstream status("/proc/self/status");
        std::string strName;
        long nKb = 0;
        while (status >> strName) {
            if (strName == strField && status >> nKb)
                return nKb;
            status.ignore(1 << 16, '\n');
        }
        return -1;
    }

    long m_nStartKb = -1;
    bool m_bValid = false;
};
