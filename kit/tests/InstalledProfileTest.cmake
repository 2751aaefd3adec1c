# Installs the app's shared files to a fresh prefix, runs the probe from the prefix's bin folder and
# checks that it made a PDF/A-2b copy with the profile of the prefix, not that of the build.
# -DBUILD_DIR= -DPREFIX= -DPROBE=
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component orlo_resources
  RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(COPY ${PROBE} DESTINATION ${PREFIX}/bin)
get_filename_component(probe_name ${PROBE} NAME)
# Only the shared files are installed: the probe finds the libraries in the build's lib folder.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${BUILD_DIR}/lib ${PREFIX}/bin/${probe_name} ${PREFIX}/archive.pdf
  RESULT_VARIABLE converted OUTPUT_VARIABLE profile OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "the probe failed from ${PREFIX}/bin")
endif()
file(REAL_PATH ${PREFIX}/share/orlopdf/profiles/sRGB2014.icc expected)
file(REAL_PATH ${profile} used)
if(NOT used STREQUAL expected)
  message(FATAL_ERROR "the copy used ${used}, not the installed ${expected}")
endif()
execute_process(COMMAND qpdf --check ${PREFIX}/archive.pdf RESULT_VARIABLE checked OUTPUT_QUIET)
execute_process(COMMAND pdfinfo -meta ${PREFIX}/archive.pdf OUTPUT_VARIABLE meta)
if(NOT checked EQUAL 0 OR NOT meta MATCHES "pdfaid:part[>=\"]+2" OR NOT meta MATCHES "pdfaid:conformance[>=\"]+B")
  message(FATAL_ERROR "the copy is no sound PDF/A-2b:\n${meta}")
endif()
file(SIZE ${expected} profile_size)
message(STATUS "PDF/A-2b copy made from ${PREFIX}/bin with ${used} (${profile_size} bytes)")
file(REMOVE_RECURSE ${PREFIX})
