# The sample document and the desktop entry, made next to the OrloPDF executable.
find_program(ORLO_MUTOOL mutool REQUIRED)
set(ORLO_SAMPLE_PDF "${CMAKE_BINARY_DIR}/share/orlopdf/OrloPDF Sample.pdf")
add_custom_command(OUTPUT "${ORLO_SAMPLE_PDF}"
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/orlopdf
  COMMAND ${ORLO_MUTOOL} run ${CMAKE_CURRENT_SOURCE_DIR}/resources/sample/make-sample.js "${ORLO_SAMPLE_PDF}"
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/sample/make-sample.js
  COMMENT "Making the sample document"
  VERBATIM)
add_custom_target(orlo_sample_document ALL DEPENDS "${ORLO_SAMPLE_PDF}")
add_dependencies(OrloPDF orlo_sample_document)

set(ORLO_APP_EXECUTABLE ${CMAKE_BINARY_DIR}/bin/OrloPDF)
set(ORLO_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/share/applications/org.orlopdf.OrloPDF.desktop)
include(${PROJECT_SOURCE_DIR}/cmake/OrloDesktopEntry.cmake)
orlo_write_desktop_entry(${ORLO_APP_EXECUTABLE} ${ORLO_DESKTOP_ENTRY})
