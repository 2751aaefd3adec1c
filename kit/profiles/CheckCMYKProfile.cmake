# Copies PROFILE to OUTPUT only when its header says an output-device (prtr) CMYK profile.
file(READ ${PROFILE} header LIMIT 20 HEX)
string(SUBSTRING "${header}" 24 16 signatures)
if(NOT signatures STREQUAL "70727472434d594b")
  message(FATAL_ERROR "${PROFILE} is no CMYK output profile (${signatures})")
endif()
file(COPY_FILE ${PROFILE} ${OUTPUT})
