cmake_minimum_required(VERSION 3.25)
# Checks that the label windows read a label's values by the name of its field, not out of a grid
# cell by column number.  Run as:
#   cmake -DSOURCE_DIR=<src> -P CheckLabelCells.cmake
# It reads every source file under src/labels and fails on
# - a grid column addressed by a number or a column constant whose value or text is read:
#   Columns(CLCol::Unique).Value(), columns(kEndColVersion).Text(), Columns(34).Value();
# - a cell of a grid model or a grid row read by such a column: value(row, CLCol::Version),
#   text(row, 12);
# - a window's cell read by such a column: cellValue(CLCol::...), cellText(CLCol::...);
# - a grid column bound by such a number to a name: DBGridColumn& deleted = Columns(CLCol::Deleted);
# - a field of a recordset read through the column model's index: Fields(gCLFieldName[CLCol::...]);
# - a value of the label row (the grid's fields, the end commands' and cell buttons' row, the
#   single-label window's end fields) asked for by a column number or through the column model's
#   name table: endValue(12), fieldText(gCLFieldName[column]), setEndText(CLCol::NoteA, ...).
# A column number still names where the user is (the current column of a key or a click); the
# value it holds is read by field (LabelEdit, CLField).
set(space "[ \t\r\n]*")
set(number "(clcol::[a-z0-9_]+|kendcol[a-z0-9_]+|[0-9]+)")
set(column_read "columns\\(${space}${number}${space}\\)${space}\\.${space}(value|text)${space}\\(")
set(model_read "(value|text)\\(${space}[a-z_]*row[a-z_]*${space},${space}${number}${space}\\)")
set(window_read "(cellvalue|celltext)\\(${space}clcol::")
set(column_bound "dbgridcolumn${space}&${space}[a-z0-9_]+${space}=${space}[a-z0-9_>.-]*columns\\(${space}${number}")
set(field_read "fields\\(${space}gclfieldname\\[${space}${number}")
set(field_by_number "(fieldvalue|fieldtext|setfieldvalue)\\(${space}gclfieldname")
set(row_value "(endvalue|setendvalue|celltext|endtext|setendtext|refreshendfield|synctermbox|browsecolumn)\\(${space}(gclfieldname|${number}${space}[,)])")

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/labels/*.cpp" "${SOURCE_DIR}/labels/*.h")
if(NOT sources)
  message(FATAL_ERROR "No source files under ${SOURCE_DIR}/labels")
endif()
set(faults "")
foreach(relative ${sources})
  file(READ "${SOURCE_DIR}/${relative}" text)
  string(TOLOWER "${text}" text)
  # Semicolons would split the lists below.
  string(REPLACE ";" " " text "${text}")
  foreach(pattern column_read model_read window_read column_bound field_read field_by_number row_value)
    string(REGEX MATCHALL "${${pattern}}" reads "${text}")
    foreach(read ${reads})
      string(APPEND faults "  ${relative}: ${read}\n")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Label windows that read a label's value out of a grid cell by column number:\n${faults}")
endif()
message(STATUS "The label windows read a label's values by field")
