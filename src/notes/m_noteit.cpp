#include "notes/m_noteit.h"

bool NI_InitPst(const QString&)
{
    return true;
}
