cmake_minimum_required(VERSION 3.25)

# Run as `cmake -DSOURCE_DIR=<src> -P check_source_rules.cmake`; fails, naming
# each file and what it holds, when
# - a file reaches past its floor with an include (dependencies point one way):
#   - a core file includes its own folder and the core folders its floor
#     stands on, named below; the card formats and the reader link stand on
#     the ground floor alone, never on the store, and the store's tables stand
#     on its engine, never the other way;
#   - a gui file includes any core folder, and gui folders of its own rank or
#     below (folders of one rank do not include each other);
#   - the card tool includes only the core;
#   - a folder missing from the tables fails too, so a new room gets its place;
# - a file outside core/store holds SQL text in a string;
# - a file of the core outside the store, or of the card tool, spells a stored
#   column or table name in a string, or a gui file a table name. The names
#   are read from the store's column constants (core/store/tables/*_table.h). Words
#   shown to people that happen to be column names too ("有效次数") live in
#   *_texts.h files, which the names rule passes over.

# Each core folder, then the folders it may include besides its own. The store
# has two floors of its own, one folder each.
set(below_base "")
set(below_reader base)
set(below_cards reader base)
set(below_store/engine base)
set(below_store/tables store/engine base)
set(below_records store cards reader base)
set(below_card_jobs records store cards reader base)
set(below_desk records store cards reader base)
set(below_transfer records store cards reader base)
set(gui_ranks
  widgets 1
  card_runner 2 transfer 2
  login 3 local_config 3 devices 3 owners 3 property_cards 3 blacklist 3 card_commands 3
  main_window 4
  startup 5)

# The room of a path under src/ split at "/": its library's folder, or for
# the store's own floors "store/<floor>".
function(room_of parts out)
  list(LENGTH parts depth)
  list(GET parts 1 room)
  if(room STREQUAL "store" AND depth GREATER 3)
    list(GET parts 2 floor)
    set(room "store/${floor}")
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

function(rank_of table folder out)
  set(list ${${table}})
  list(FIND list "${folder}" index)
  if(index EQUAL -1)
    set(${out} "" PARENT_SCOPE)
  else()
    math(EXPR index "${index} + 1")
    list(GET list ${index} rank)
    set(${out} ${rank} PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(violations "")

# The stored names: kTable constants, other column constants, and the
# prefixes of the numbered slot columns.
set(table_names "")
set(column_names "")
set(column_prefixes "")
file(GLOB table_headers "${SOURCE_DIR}/core/store/tables/*_table.h")
foreach(header IN LISTS table_headers)
  file(READ "${header}" content)
  string(REGEX MATCH "namespace [a-z_]+_columns {.*} // namespace [a-z_]+_columns" block "${content}")
  string(REGEX MATCHALL "inline const QString k[A-Za-z]+ = QStringLiteral\\(\"[^\"]+\"\\)" constants
         "${block}")
  foreach(constant IN LISTS constants)
    string(REGEX REPLACE "^inline const QString (k[A-Za-z]+) = QStringLiteral\\(\"([^\"]+)\"\\)$"
                         "\\1;\\2" pair "${constant}")
    list(GET pair 0 constant_name)
    list(GET pair 1 stored_name)
    if(constant_name STREQUAL "kTable")
      list(APPEND table_names "${stored_name}")
    elseif(constant_name MATCHES "Prefix$")
      list(APPEND column_prefixes "${stored_name}")
    else()
      list(APPEND column_names "${stored_name}")
    endif()
  endforeach()
endforeach()
if(NOT table_names OR NOT column_names)
  message(FATAL_ERROR "No column constants found in ${SOURCE_DIR}/core/store/tables/*_table.h")
endif()

set(sql_words "(^|[^A-Za-z_])(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|PRAGMA)([^A-Za-z_]|$)")
set(sql_starts "^(BEGIN|COMMIT|ROLLBACK|FROM|WHERE|ORDER BY)([^A-Za-z_]|$)")

# Appends to violations each string of the file that holds SQL text or, when
# names_rule is "all" or "tables", a stored name of that kind.
function(check_strings source names_rule)
  file(READ "${SOURCE_DIR}/${source}" content)
  # What a CMake list would take apart or join is set aside first: brackets,
  # semicolons and backslashes, escaped quotes included.
  string(REPLACE "\\\\" "<bb>" content "${content}")
  string(REPLACE "\\\"" "<q>" content "${content}")
  string(REPLACE "\\" "<bs>" content "${content}")
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<lb>" content "${content}")
  string(REPLACE "]" "<rb>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(//|\\*|/\\*)")
      continue() # a comment may quote what it explains
    endif()
    string(REGEX MATCHALL "\"[^\"]*\"" strings "${line}")
    foreach(quoted_text IN LISTS strings)
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" text "${quoted_text}")
      if(text MATCHES "${sql_words}" OR text MATCHES "${sql_starts}")
        string(APPEND found "  ${source}: SQL text \"${text}\"\n")
      elseif(names_rule STREQUAL "all" OR names_rule STREQUAL "tables")
        set(kind "")
        if(text IN_LIST table_names)
          set(kind "table name")
        elseif(names_rule STREQUAL "all")
          if(text IN_LIST column_names)
            set(kind "column name")
          else()
            foreach(prefix IN LISTS column_prefixes)
              if(text MATCHES "^${prefix}[0-9%]")
                set(kind "column name")
              endif()
            endforeach()
          endif()
        endif()
        if(kind)
          string(APPEND found "  ${source}: ${kind} \"${text}\"\n")
        endif()
      endif()
    endforeach()
  endforeach()
  string(REPLACE "<semicolon>" ";" found "${found}")
  string(REPLACE "<q>" "\\\"" found "${found}")
  string(REPLACE "<lb>" "[" found "${found}")
  string(REPLACE "<rb>" "]" found "${found}")
  set(violations "${violations}${found}" PARENT_SCOPE)
endfunction()
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
if(NOT sources)
  message(FATAL_ERROR "No sources under ${SOURCE_DIR}")
endif()
foreach(source IN LISTS sources)
  string(REPLACE "/" ";" parts "${source}")
  list(LENGTH parts depth)
  list(GET parts 0 library)
  if(depth LESS 3 AND NOT library STREQUAL "cli")
    continue() # main.cpp: the program, above every library
  endif()
  if(library STREQUAL "cli")
    set(folder "")
  elseif(library STREQUAL "core")
    room_of("${parts}" folder)
    if(NOT DEFINED below_${folder})
      string(APPEND violations "  ${source}: folder core/${folder} has no floor\n")
      continue()
    endif()
  else()
    list(GET parts 1 folder)
    rank_of(${library}_ranks "${folder}" own_rank)
    if(own_rank STREQUAL "")
      string(APPEND violations "  ${source}: folder ${library}/${folder} has no rank\n")
      continue()
    endif()
  endif()

  if(NOT source MATCHES "^core/store/")
    if(source MATCHES "_texts\\.h$")
      set(names_rule "none")
    elseif(library STREQUAL "gui")
      set(names_rule "tables")
    else()
      set(names_rule "all")
    endif()
    check_strings("${source}" ${names_rule})
  endif()

  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(NOT included MATCHES "^(core|gui)/([^/]+)/")
      continue() # a moc file or a header beside the file
    endif()
    set(to_library ${CMAKE_MATCH_1})
    set(to_folder ${CMAKE_MATCH_2})
    set(allowed FALSE)
    if(to_library STREQUAL "core" AND NOT library STREQUAL "core")
      set(allowed TRUE) # the gui and the card tool stand on the whole core
    elseif(to_library STREQUAL "core")
      string(REPLACE "/" ";" to_parts "${included}")
      room_of("${to_parts}" to_room)
      # A floor of the store stands on what the store stands on.
      string(REGEX REPLACE "^store/.*$" "store" to_whole "${to_room}")
      if(to_room STREQUAL folder OR to_room IN_LIST below_${folder} OR to_whole IN_LIST below_${folder})
        set(allowed TRUE)
      endif()
    elseif(to_library STREQUAL library)
      rank_of(${library}_ranks "${to_folder}" to_rank)
      if(to_folder STREQUAL folder OR (NOT to_rank STREQUAL "" AND to_rank LESS own_rank))
        set(allowed TRUE)
      endif()
    endif()
    if(NOT allowed)
      string(APPEND violations "  ${source}: includes \"${included}\"\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Sources against the rules of the layers:\n${violations}")
endif()
message(STATUS "Every include points down its layers, and only the store speaks SQL.")
