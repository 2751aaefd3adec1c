# Makes the CMYK output profile WORK.icc from the characterisation data WORK.ti3 with COLPROF and
# copies it to OUTPUT only when its header says an output-device (prtr) CMYK profile. colprof's
# progress goes to WORK.log, which a failure prints.
execute_process(COMMAND ${COLPROF} -v0 -qm -D "Coated FOGRA39"
                        -C "Made from the FOGRA39L characterisation data" ${WORK}
                OUTPUT_FILE ${WORK}.log ERROR_FILE ${WORK}.log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(READ ${WORK}.log log)
  message(FATAL_ERROR "colprof failed (${status}):\n${log}")
endif()
file(READ ${WORK}.icc header LIMIT 20 HEX)
string(SUBSTRING "${header}" 24 16 signatures)
if(NOT signatures STREQUAL "70727472434d594b")
  message(FATAL_ERROR "${WORK}.icc is no CMYK output profile (${signatures})")
endif()
file(COPY_FILE ${WORK}.icc ${OUTPUT})
