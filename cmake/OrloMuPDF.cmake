# MuPDF ships as static archives; the engine links them and their system libraries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

find_library(MUPDF_LIB NAMES libmupdf.a PATHS /usr/lib REQUIRED)
find_library(MUPDF_THIRD_LIB NAMES libmupdf-third.a PATHS /usr/lib REQUIRED)
find_path(MUPDF_INCLUDE_DIR mupdf/fitz.h REQUIRED)

add_library(MuPDF::mupdf INTERFACE IMPORTED)
set_target_properties(MuPDF::mupdf PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${MUPDF_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${MUPDF_LIB};${MUPDF_THIRD_LIB};mujs;gumbo;openjp2;jbig2dec;jpeg;z;m;PkgConfig::FREETYPE;PkgConfig::HARFBUZZ;Threads::Threads")
find_package(Threads REQUIRED)
