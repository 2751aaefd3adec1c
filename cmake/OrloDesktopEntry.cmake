# Writes the app's desktop entry for the program at `executable` into `output`, both at
# configure time (the build's entry) and in `cmake --install` (the prefix's).
# xdg-mime finds an entry's program by the first word of its Exec line as it stands, quotes
# included: the path is quoted only where the entry's format needs it, or the desktop never
# answers this app as the PDF viewer even while it is the one chosen.
set(ORLO_DESKTOP_ENTRY_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../app/resources/org.orlopdf.OrloPDF.desktop.in)
function(orlo_write_desktop_entry executable output)
  if(executable MATCHES "[^A-Za-z0-9_./+-]")
    set(ORLO_APP_EXEC "\"${executable}\"")
  else()
    set(ORLO_APP_EXEC "${executable}")
  endif()
  configure_file(${ORLO_DESKTOP_ENTRY_TEMPLATE} ${output} @ONLY)
endfunction()
