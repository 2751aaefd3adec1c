# MuPDF ships as static archives; the engine links them and their system libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

find_library(MUPDF_LIB NAMES libmupdf.a PATHS /usr/lib REQUIRED)
find_library(MUPDF_THIRD_LIB NAMES libmupdf-third.a PATHS /usr/lib REQUIRED)
find_path(MUPDF_INCLUDE_DIR mupdf/fitz.h REQUIRED)

# MuPDF::headers: its headers alone, for code linked against a library that carries MuPDF;
# MuPDF::libraries: the system libraries its archives call.
add_library(MuPDF::headers INTERFACE IMPORTED)
set_target_properties(MuPDF::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${MUPDF_INCLUDE_DIR}")
add_library(MuPDF::libraries INTERFACE IMPORTED)
set_target_properties(MuPDF::libraries PROPERTIES
  INTERFACE_LINK_LIBRARIES "mujs;gumbo;openjp2;jbig2dec;jpeg;z;m;PkgConfig::FREETYPE;PkgConfig::HARFBUZZ;Threads::Threads")
add_library(MuPDF::mupdf INTERFACE IMPORTED)
set_target_properties(MuPDF::mupdf PROPERTIES
  INTERFACE_LINK_LIBRARIES "MuPDF::headers;${MUPDF_LIB};${MUPDF_THIRD_LIB};MuPDF::libraries")
find_package(Threads REQUIRED)
