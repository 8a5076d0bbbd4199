# Writes OUT, the CTest registration of a GoogleTest program: one test PREFIX/Suite per test
# suite, run as one process with --gtest_filter=Suite.* (less the LONG cases, which have tests
# of their own). Run after each link of the program: cmake -D EXE=... -D EMULATOR=...
# -D PREFIX=... -D LABELS=a,b -D LONG=Suite.Name,... -D WORKDIR=... -D OUT=... -P suites.cmake
cmake_policy(SET CMP0057 NEW)
string(REPLACE "," ";" labels "${LABELS}")
string(REPLACE "," ";" long "${LONG}")
execute_process(COMMAND ${EMULATOR} "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listed RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${listed}")
endif()

# Suite lines start in the first column ("Suite." or "Prefix/Suite/0."), cases are indented;
# comments (type and value parameters) go first, so that only names and dots are left.
string(REGEX REPLACE " *#[^\n]*" "" listed "${listed}")
string(REPLACE "\n" ";" lines "${listed}")
set(text "")
set(suite "")
set(left 0)
macro(emit)
  if(suite AND left GREATER 0)
    set(filter "${suite}.*")
    if(excluded)
      string(SUBSTRING "${excluded}" 1 -1 excluded)
      set(filter "${filter}-${excluded}")
    endif()
    set(name "${PREFIX}/${suite}")
    string(APPEND text
      "add_test([==[${name}]==] ${EMULATOR} [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==]"
      " WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
  endif()
endmacro()
foreach(line ${lines})
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
    emit()
    set(suite "${CMAKE_MATCH_1}")
    set(excluded "")
    set(left 0)
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$")
    if("${suite}.${CMAKE_MATCH_1}" IN_LIST long)
      string(APPEND excluded ":${suite}.${CMAKE_MATCH_1}")
    else()
      math(EXPR left "${left} + 1")
    endif()
  endif()
endforeach()
emit()
file(WRITE "${OUT}" "${text}")
