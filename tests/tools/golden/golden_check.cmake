# The batch runner's CSV for a fixed scenario, hashed and compared with the hash frozen in the
# repository: the integrator's results stay the same to the bit in every build configuration.
#   cmake -DPROGRAM=astrelon-batch -DSCENARIO=x.scn -DEXPECTED=x.sha256 -DOUTPUT=x.csv -P golden_check.cmake
execute_process(COMMAND ${PROGRAM} ${SCENARIO} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${SCENARIO} ended with status ${status}")
endif()
file(SHA256 ${OUTPUT} actual)
file(READ ${EXPECTED} frozen)
string(SUBSTRING "${frozen}" 0 64 expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "the frames of ${SCENARIO} changed: SHA-256 ${actual}, frozen ${expected}\n"
                        "(output kept in ${OUTPUT})")
endif()
message(STATUS "frames of ${SCENARIO} as frozen: ${actual}")
