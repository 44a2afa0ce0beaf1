# cmake -DPROGRAM=... -DARGS=a;b;c -DEXPECTED=file -DACTUAL=file -P CompareOutput.cmake
# Runs the program, keeps its standard output in ACTUAL and fails unless it
# equals EXPECTED byte for byte.
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} exited with ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${ACTUAL} differs from ${EXPECTED}:\n  diff -u ${EXPECTED} ${ACTUAL}")
endif()
