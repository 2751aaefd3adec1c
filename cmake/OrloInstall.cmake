# What `cmake --install` puts in a prefix: the programs in bin, the shared libraries and the
# modules (the web parts, the text recogniser) in lib (where the programs and libraries find them,
# $ORIGIN/../lib), and the shared files in share/orlopdf, which the app finds beside its program
# as it does in the build: the sample document, the text-recognition model package, the colour
# profiles (kit/profiles) and the searchable PDFs' text face (app).
install(TARGETS OrloPDF OrloPDFHelper RUNTIME DESTINATION bin)
install(TARGETS NimbraKit tpdfconversionsdk Pagemind TPDFConversion ZQComponentLibrary ZQDrawViewSDK_Mac OrloPlatform
  LIBRARY DESTINATION lib)
install(TARGETS OrloSSOWeb OrloWebPDF OrloTesseract OrloNss LIBRARY DESTINATION lib)
install(FILES ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/libonnxruntime.so.1 DESTINATION lib)
install(FILES "${CMAKE_BINARY_DIR}/share/orlopdf/OrloPDF Sample.pdf" ${CMAKE_BINARY_DIR}/share/orlopdf/pagemind-models.pkg
  DESTINATION share/orlopdf)
# The desktop entry starts the installed program.
install(CODE "include(\"${PROJECT_SOURCE_DIR}/cmake/OrloDesktopEntry.cmake\")
orlo_write_desktop_entry(\"\${CMAKE_INSTALL_PREFIX}/bin/OrloPDF\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/org.orlopdf.OrloPDF.desktop\")")
