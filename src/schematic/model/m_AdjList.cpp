#include "schematic/model/m_AdjList.h"

bool EAL_ReBuildAdjListDB(const QString&)
{
    return true;
}

bool EAL_ReBuildAdjList(dao::Database* db)
{
    return db != nullptr;
}
