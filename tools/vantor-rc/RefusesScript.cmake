# Runs vantor-rc on a faulty script: it must fail, and when the script's
# first line reads "; expect: TEXT", TEXT must be in its error message.
execute_process(COMMAND ${RC} ${SCRIPT} ${OUTPUT} RESULT_VARIABLE status ERROR_VARIABLE message)
if(status EQUAL 0)
  message(FATAL_ERROR "vantor-rc compiled the faulty script ${SCRIPT}")
endif()
file(STRINGS ${SCRIPT} expected REGEX "^; expect: " LIMIT_COUNT 1)
if(expected)
  string(REGEX REPLACE "^.*expect: " "" expected "${expected}")
  string(FIND "${message}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${expected}\" in the error, got: ${message}")
  endif()
endif()
