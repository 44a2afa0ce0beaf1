#include "platform/RandomSource.h"

// One generator for the whole process, made on first use.
CRandomSource& CRandomSource::Global()
{
    static CRandomSource s_source;
    return s_source;
}
