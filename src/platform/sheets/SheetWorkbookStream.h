#pragma once
#include <QByteArray>
#include <vector>

#include "platform/sheets/SheetTable.h"

// The tables of a workbook as the workbook reader process hands them back to the program.

// The reader's file name in the program's folder.
inline constexpr char kSheetReaderName[] = "SorvatQZF2011_readxls";

QByteArray SheetTablesWrite(const std::vector<SheetTable>& tables);
// False when `bytes` are not whole tables as SheetTablesWrite writes them.
bool SheetTablesRead(const QByteArray& bytes, std::vector<SheetTable>& tables);
