cmake_minimum_required(VERSION 3.25)
# Checks that only the label-row layer writes the label table A (also as AA, the label table of
# another label database attached) and the adjacency table TEAL_.  Run as:
#   cmake -DSOURCE_DIR=<src> -P CheckLabelWrites.cmake
# It reads every source file under src/ but those of src/labelrows and fails on
# - a string literal holding a statement that writes one of these tables (INSERT INTO, UPDATE,
#   DELETE FROM, DELETE * FROM, REPLACE INTO, in any letter case);
# - a call of a statement builder (gSQL_Upd..., gSQL_Del..., gSQL_Dup..., DBDeleteKeys) that is
#   given one of these tables by name;
# - a recordset opened for writing (neither read-only, a snapshot nor forward-only) over a source
#   given in the call that reads table A (or AA), written out or from a label select builder
#   (gSQL_SelLabel...): its Update would write a label past the layer's rules.
set(table "\\[?(a|aa|teal_)\\]?([^a-z0-9_]|$)")
set(statement "(^|[^a-z0-9_])(update|insert[ \t]+into|delete([ \t]+\\*)?[ \t]+from|replace[ \t]+into)[ \t]+${table}")
# An OpenRecordset call with its arguments (parentheses nested two deep), a source that reads the
# label table, and the options that open a recordset only for reading.
set(open_call "openrecordset\\(([^()]|\\(([^()]|\\([^()]*\\))*\\))*\\)")
set(label_source "gsql_sellabel[a-z]*\\(|\"\\[?aa?\\]?\"|\"([^\"]*[^a-z0-9_.])?(from|join)[ \t(]+\\[?aa?\\]?([^a-z0-9_.\"][^\"]*)?\"")
set(read_only "dbreadonly|dbopensnapshot|dbopenforwardonly")
set(builder "(gsql_(upd|del|dup)[a-z0-9_]*|dbdeletekeys)\\(([^()]|\\([^()]*\\))*(qstringliteral\\()?\"(a|aa|teal_)\"")

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
if(NOT sources)
  message(FATAL_ERROR "No source files under ${SOURCE_DIR}")
endif()
set(faults "")
foreach(relative ${sources})
  if(relative MATCHES "^labelrows/")
    continue()
  endif()
  file(READ "${SOURCE_DIR}/${relative}" text)
  string(TOLOWER "${text}" text)
  # Semicolons would split the lists below; character literals of a quote would pair wrongly.
  string(REPLACE ";" " " text "${text}")
  string(REPLACE "'\"'" "' '" text "${text}")
  string(REPLACE "'\\\"'" "' '" text "${text}")
  string(REGEX MATCHALL "\"([^\"\\\\\n]|\\\\.)*\"" literals "${text}")
  foreach(literal ${literals})
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" inner "${literal}")
    if(inner MATCHES "${statement}")
      string(APPEND faults "  ${relative}: ${literal}\n")
    endif()
  endforeach()
  string(REGEX MATCHALL "${open_call}" opens "${text}")
  foreach(open ${opens})
    if(open MATCHES "^openrecordset\\((qstring(literal)?\\()?(${label_source})" AND NOT open MATCHES "${read_only}")
      string(APPEND faults "  ${relative}: ${open}\n")
    endif()
  endforeach()
  string(REGEX MATCHALL "${builder}" calls "${text}")
  foreach(call ${calls})
    string(APPEND faults "  ${relative}: ${call}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Statements and recordsets that write the label or adjacency table outside src/labelrows:\n${faults}")
endif()
message(STATUS "Only src/labelrows writes the label and adjacency tables")
