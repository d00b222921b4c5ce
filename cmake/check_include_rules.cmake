cmake_minimum_required(VERSION 3.25)

# Dependencies point one way. Run as `cmake -DSOURCE_DIR=<src> -P check_include_rules.cmake`;
# fails, naming each file and include, when a file reaches past its rank:
# - a core file includes only core folders of its own rank or below;
# - a gui file includes any core folder, and gui folders of its own rank or
#   below (folders of one rank do not include each other);
# - the card tool includes only the core.
# A folder missing from the tables fails too, so a new room gets its rank.

set(core_ranks store 1 reader 2 cards 3 records 4 card_jobs 5 desk 5 transfer 5)
set(gui_ranks
  widgets 1
  card_runner 2 transfer 2
  login 3 local_config 3 devices 3 owners 3 property_cards 3 blacklist 3 card_commands 3
  main_window 4
  startup 5)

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
  else()
    list(GET parts 1 folder)
    rank_of(${library}_ranks "${folder}" own_rank)
    if(own_rank STREQUAL "")
      string(APPEND violations "  ${source}: folder ${library}/${folder} has no rank\n")
      continue()
    endif()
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
  message(FATAL_ERROR "Includes against the direction of the layers:\n${violations}")
endif()
message(STATUS "Every include points down its layers.")
