# The PDF device's folder: the only place in drawing/ that sees FreeType, HarfBuzz's
# subsetter, zlib and Qt's painting. It is built as an object library with those linked
# PRIVATE and folded into the core library, so no other folder gets their include paths.

pkg_check_modules(VEXO_PDF_DEPS REQUIRED IMPORTED_TARGET harfbuzz-subset harfbuzz freetype2 zlib)

file(GLOB vexo_pdf_sources CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
list(REMOVE_ITEM VEXO_CORE_SOURCES ${vexo_pdf_sources})

add_library(vexo_pdf OBJECT ${vexo_pdf_sources})
target_include_directories(vexo_pdf PRIVATE ${CMAKE_SOURCE_DIR})
if(VEXO_POOL_HEAP)
  target_compile_definitions(vexo_pdf PRIVATE OV_POOL_USE_HEAP=1)
endif()
target_link_libraries(vexo_pdf PRIVATE Qt6::Gui PkgConfig::FONTCONFIG PkgConfig::VEXO_PDF_DEPS)
vexo_warnings(vexo_pdf)

# The core library is made after the rule files have run; its link to the objects is
# added once the folder's configuration is complete.
cmake_language(DEFER CALL target_link_libraries vexo_core PRIVATE vexo_pdf)
