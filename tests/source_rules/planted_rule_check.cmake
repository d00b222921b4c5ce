cmake_minimum_required(VERSION 3.25)

# Copies the sources, appends one planted line to one file and runs the source
# rules on the copy. With EXPECT the check must fail with a message matching
# it; without, it must pass.
# -DSOURCE_DIR=<src> -DWORK_DIR=<scratch> -DRULES=<check script>
# -DPLANTED_FILE=<path under src> -DPLANTED_LINE=<text> [-DEXPECT=<regex>]

file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/" DESTINATION "${WORK_DIR}")
if(NOT EXISTS "${WORK_DIR}/${PLANTED_FILE}")
  message(FATAL_ERROR "No file ${PLANTED_FILE} to plant into")
endif()
file(APPEND "${WORK_DIR}/${PLANTED_FILE}" "${PLANTED_LINE}\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${RULES}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${WORK_DIR}")

if(DEFINED EXPECT AND NOT EXPECT STREQUAL "")
  if(result EQUAL 0)
    message(FATAL_ERROR "The rules passed a planted ${PLANTED_LINE} in ${PLANTED_FILE}")
  endif()
  if(NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "The rules failed, but not with \"${EXPECT}\":\n${output}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "The rules refused a harmless ${PLANTED_LINE}:\n${output}")
endif()
