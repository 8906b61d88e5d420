# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM with the argument KIND under the leak checker with the suppressions file
# SUPPRESSIONS, and passes only when the checker reports a leak whose stack names FUNCTION
# (and, when given, a report that matches EXTRA too).
foreach(var PROGRAM KIND SUPPRESSIONS FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# Full stacks (the Qt libraries have no frame pointers), and the checker's own exit status
# rather than an abort.
set(ENV{ASAN_OPTIONS} "detect_leaks=1:abort_on_error=0")
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPRESSIONS}:fast_unwind_on_malloc=0:malloc_context_size=30:exitcode=23")
execute_process(COMMAND "${PROGRAM}" "${KIND}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)

if(NOT status EQUAL 23)
  message(FATAL_ERROR "expected the leak checker's exit status 23, got '${status}':\n${report}")
endif()
if(NOT report MATCHES "ERROR: LeakSanitizer: detected memory leaks")
  message(FATAL_ERROR "no leak report:\n${report}")
endif()
if(NOT report MATCHES "in ${FUNCTION}\\(")
  message(FATAL_ERROR "the leak report does not name ${FUNCTION}:\n${report}")
endif()
if(DEFINED EXTRA AND NOT report MATCHES "${EXTRA}")
  message(FATAL_ERROR "the leak report does not match '${EXTRA}':\n${report}")
endif()
if(report MATCHES "Suppressions used:")
  message(FATAL_ERROR "a suppression matched a leak of ours:\n${report}")
endif()
