cmake_minimum_required(VERSION 3.25)
# Checks the includes of src/ against the layers as the build links them, and the folders of src/
# against include cycles.  Run as:
#   cmake -DSOURCE_DIR=<src> -DLINKS_FILE=<build>/LayerLinks.cmake -P CheckLayers.cmake
# LINKS_FILE, which src/CMakeLists.txt writes, sets `layers`, per layer `folders_<layer>` (one
# folder or several) and `links_<layer>` (the layers its target links) and `widgets_<layer>` when
# its target links Qt Widgets or Qt Print Support itself, `widget_header_dirs` (those modules'
# header folders), `no_widget_include_layers` and `no_widget_link_layers`.  It fails when
# - a file includes a header of a layer its own layer does not reach through its links;
# - a layer links a layer that none of its files includes a header of (the platform excepted);
# - a file outside a window includes a window's header (see the window rule below);
# - two folders include each other, directly or round a longer cycle, at any depth: at depth 1
#   the top folders, at depth 2 their sub-folders, and so on.  A folder split into layers of its
#   own (schematic/model, schematic/window) is taken as those layers at every depth above them;
# - a file of a layer of `no_widget_include_layers` includes a header of Qt Widgets or Qt Print
#   Support;
# - a layer of `no_widget_link_layers` links, itself or through the layers it reaches, a layer
#   that links Qt Widgets or Qt Print Support.
include("${LINKS_FILE}")

# The layers each layer reaches through its links.
foreach(layer ${layers})
  set(reach ${links_${layer}})
  set(next ${reach})
  while(next)
    set(found "")
    foreach(link ${next})
      foreach(indirect ${links_${link}})
        if(NOT indirect IN_LIST reach)
          list(APPEND reach ${indirect})
          list(APPEND found ${indirect})
        endif()
      endforeach()
    endforeach()
    set(next ${found})
  endwhile()
  set(reach_${layer} ${reach})
endforeach()

# The layer whose folder holds folder `dir` (the deepest such folder), into `out`, and that folder
# into `folderOut`; empty for none.
function(layer_of dir out folderOut)
  string(MAKE_C_IDENTIFIER "${dir}" key)
  get_property(known GLOBAL PROPERTY layer_of_${key} SET)
  if(NOT known)
    set(best "")
    set(bestFolder "")
    set(bestLength -1)
    foreach(layer ${layers})
      foreach(folder ${folders_${layer}})
        string(LENGTH "${folder}" length)
        if((dir STREQUAL folder OR dir MATCHES "^${folder}/") AND length GREATER bestLength)
          set(best ${layer})
          set(bestFolder "${folder}")
          set(bestLength ${length})
        endif()
      endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY layer_of_${key} "${best}")
    set_property(GLOBAL PROPERTY layer_folder_of_${key} "${bestFolder}")
  endif()
  get_property(layer GLOBAL PROPERTY layer_of_${key})
  get_property(folder GLOBAL PROPERTY layer_folder_of_${key})
  set(${out} "${layer}" PARENT_SCOPE)
  set(${folderOut} "${folder}" PARENT_SCOPE)
endfunction()

# Folder `dir` as a node at depth `depth`: its first `depth` parts, but no shallower than the
# folder of its layer.
function(node_at dir depth out)
  string(REPLACE "/" ";" parts "${dir}")
  list(LENGTH parts count)
  if(count GREATER depth)
    list(SUBLIST parts 0 ${depth} parts)
  endif()
  list(JOIN parts "/" node)
  layer_of("${dir}" layer folder)
  if(layer AND NOT node MATCHES "^${folder}(/|$)")
    set(node "${folder}")
  endif()
  set(${out} "${node}" PARENT_SCOPE)
endfunction()

# Appends to `faults` each include of file `relative` (of layer `layer`) that names a header of
# Qt Widgets or Qt Print Support, by module path or by a class header of those modules' folders.
macro(check_no_widget_includes relative layer)
  file(STRINGS "${SOURCE_DIR}/${relative}" qtIncludes REGEX "^#include <Q[^>]*>")
  foreach(qtLine ${qtIncludes})
    string(REGEX REPLACE "^#include <([^>]+)>.*" "\\1" qtHeader "${qtLine}")
    set(widgetHeader FALSE)
    if(qtHeader MATCHES "^Qt(Widgets|PrintSupport)(/|$)")
      set(widgetHeader TRUE)
    endif()
    foreach(widgetDir ${widget_header_dirs})
      if(EXISTS "${widgetDir}/${qtHeader}")
        set(widgetHeader TRUE)
      endif()
    endforeach()
    if(widgetHeader)
      string(APPEND faults "  ${relative} (${layer}) includes <${qtHeader}> of Qt Widgets or Qt Print Support\n")
    endif()
  endforeach()
endmacro()

if(no_widget_include_layers AND NOT widget_header_dirs)
  message(FATAL_ERROR "The folders of the Qt Widgets headers are unknown")
endif()

# The window rule.  A window's header is a form's header: F_, f_, FM_ or fm_ and ".h".  It is
# included by the window's own files (the forms' sources, F_ to fm_ and ff_, and the files of a
# feature's window folder, which implement its window), and by the layers that create and show
# windows: the session, the shell and the program.  A unit below them (a model, a check, a query,
# a print, a store) reaches a window through what the window passes down, not through its header.
set(windowHeader "^(F|f|FM|fm)_[^/]*\\.h$")
set(windowSource "^(F|f|FM|fm|ff)_")
set(windowMakers session shell SorvatQZF2011)
# Units that still include a window's header, each group with what keeps it there.
set(windowIncludeAllowed
  # The Equipment window's commands and schedule: they take the window and work on its grid, in
  # files shared with the data functions they call.
  equipment/EquipmentCommands.cpp>equipment/f_Equipment.h
  equipment/EquipmentSchedule.cpp>equipment/f_Equipment.h
  equipment/EquipmentSchedule.cpp>equipment/fm_EqProp.h
  # The block designer's page, a control declared with the designer window and built here.
  designtools/designer/BlockPage.cpp>designtools/designer/FM_BlockBlder.h
  # Label units that ask through a dialog of their feature: they fill the form, show it and read
  # the answer off it.
  labels/base/M_LabelRecs.cpp>labels/base/FM_AddLab.h
  labels/base/M_LabelRecs.cpp>labels/base/FM_CopyLab.h
  labels/base/M_LabelRecs.cpp>labels/base/FM_DelLab.h
  labels/base/M_LabelCmds.cpp>labels/cid/FM_IncDec.h
  labels/base/M_LabelCmds.cpp>labels/cid/FM_Unique.h
  labels/base/M_LabelNav.cpp>labels/cid/FM_Find.h
  labels/base/M_LabelNav.cpp>labels/cid/fm_sort.h
  labels/base/LabelsPrint.cpp>printing/F_LabPrtDlg.h
  recwin/M_FieldBrowse.cpp>recwin/FM_LabFBrowse.h
  # The fillers of the pick list, which set its inputs and show it.
  library/M_CCDBLists.cpp>library/FM_Browse.h
  layouts/LayoutStore.cpp>library/FM_Browse.h
  # The library editor's loading and printing, which open the editor windows and read them.
  librarywin/editor/M_CCDBEditor.cpp>librarywin/editor/F_CabCon.h
  librarywin/editor/M_CCDBEditor.cpp>librarywin/editor/F_PstEdit.h
  librarywin/editor/M_CCDBPrint.cpp>librarywin/editor/F_CabCon.h
  # The report designer and the import windows, which are being reworked apart from this rule.
  reports/m_reportsv2.cpp>reports/fm_ReportGen.h
  import/ImportWindows.cpp>import/F_ImportCLDF.h
  import/ImportWindows.cpp>import/F_ImportDBases.h)
set(faults "")
foreach(layer ${no_widget_link_layers})
  foreach(reached ${layer} ${reach_${layer}})
    if(widgets_${reached})
      string(APPEND faults "  ${layer} reaches ${reached}, which links Qt Widgets\n")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(folderEdges "")
set(maxDepth 1)
foreach(relative ${sources})
  get_filename_component(dir "${relative}" DIRECTORY)
  layer_of("${dir}" layer layerFolder)
  if(NOT layer)
    continue()
  endif()
  if(layer IN_LIST no_widget_include_layers)
    check_no_widget_includes("${relative}" ${layer})
  endif()
  string(REGEX MATCHALL "/" slashes "${dir}")
  list(LENGTH slashes depth)
  math(EXPR depth "${depth} + 1")
  if(depth GREATER maxDepth)
    set(maxDepth ${depth})
  endif()
  file(STRINGS "${SOURCE_DIR}/${relative}" includes REGEX "^#include \"[^\"]+/[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT EXISTS "${SOURCE_DIR}/${header}")
      continue()
    endif()
    get_filename_component(headerName "${header}" NAME)
    get_filename_component(sourceName "${relative}" NAME)
    if(headerName MATCHES "${windowHeader}" AND NOT sourceName MATCHES "${windowSource}"
       AND NOT layer IN_LIST windowMakers AND NOT layerFolder MATCHES "/window$"
       AND NOT "${relative}>${header}" IN_LIST windowIncludeAllowed)
      string(APPEND faults "  ${relative} is no part of a window and includes the window header ${header}\n")
    endif()
    get_filename_component(headerDir "${header}" DIRECTORY)
    if(headerDir STREQUAL dir)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${dir}>${headerDir}" edge)
    if(NOT DEFINED example_${edge})
      list(APPEND folderEdges "${dir}>${headerDir}")
      set(example_${edge} "${relative}: ${line}")
    endif()
    layer_of("${headerDir}" target targetFolder)
    if(NOT target OR target STREQUAL layer)
      continue()
    endif()
    set(uses_${layer}_${target} TRUE)
    if(NOT target IN_LIST reach_${layer})
      string(APPEND faults "  ${relative} (${layer}) includes ${header} of ${target}, which ${layer} does not link\n")
    endif()
  endforeach()
endforeach()

# A link to the platform carries a target's build settings (Qt, the precompiled header) even where
# none of its files includes a platform header.
foreach(layer ${layers})
  foreach(link ${links_${layer}})
    if(NOT uses_${layer}_${link} AND NOT link MATCHES "^platform(data)?$")
      string(APPEND faults "  ${layer} links ${link}, whose headers none of its files includes\n")
    endif()
  endforeach()
endforeach()

# Include cycles between folders, depth by depth: the edges left once folders that include no
# other folder, or that no other folder includes, have been taken away one by one.
foreach(depth RANGE 1 ${maxDepth})
  set(edges "")
  foreach(folderEdge ${folderEdges})
    string(REPLACE ">" ";" ends "${folderEdge}")
    list(GET ends 0 from)
    list(GET ends 1 to)
    node_at("${from}" ${depth} fromNode)
    node_at("${to}" ${depth} toNode)
    if(NOT fromNode STREQUAL toNode)
      string(MAKE_C_IDENTIFIER "${folderEdge}" key)
      string(MAKE_C_IDENTIFIER "${depth}>${fromNode}>${toNode}" nodeKey)
      list(APPEND edges "${fromNode}>${toNode}")
      set(why_${nodeKey} "${example_${key}}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES edges)
  set(changed TRUE)
  while(changed AND edges)
    set(changed FALSE)
    set(froms "")
    set(tos "")
    foreach(edge ${edges})
      string(REPLACE ">" ";" ends "${edge}")
      list(GET ends 0 from)
      list(GET ends 1 to)
      list(APPEND froms "${from}")
      list(APPEND tos "${to}")
    endforeach()
    set(kept "")
    foreach(edge ${edges})
      string(REPLACE ">" ";" ends "${edge}")
      list(GET ends 0 from)
      list(GET ends 1 to)
      if(to IN_LIST froms AND from IN_LIST tos)
        list(APPEND kept "${edge}")
      else()
        set(changed TRUE)
      endif()
    endforeach()
    set(edges ${kept})
  endwhile()
  foreach(edge ${edges})
    string(REPLACE ">" " -> " shown "${edge}")
    string(MAKE_C_IDENTIFIER "${depth}>${edge}" nodeKey)
    string(APPEND faults "  include cycle at depth ${depth}: ${shown} (${why_${nodeKey}})\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers and folders:\n${faults}")
endif()
