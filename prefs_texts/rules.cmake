# Interface texts: prefs_texts/texts/<language>.txt become static tables at build time, and
# the names of the English texts become prefs_texts/text_ids.h.

set(VEXO_HELP_HOST "https://vexograph.example" CACHE STRING
    "Scheme and host of the online help pages")
set(VEXO_SUPPORT_MAIL "support@vexograph.example" CACHE STRING
    "Support e-mail address shown in the about panel and in the translation request")

# The order of registration, which is also the translator's initial order of preference.
set(vexo_text_languages dan deu eng fra hin jpn spa zho)
set(vexo_text_files "")
foreach(lang IN LISTS vexo_text_languages)
  list(APPEND vexo_text_files ${CMAKE_CURRENT_LIST_DIR}/texts/${lang}.txt)
endforeach()

set(vexo_text_table ${VEXO_GENERATED_DIR}/interface_text_table.cpp)
set(vexo_text_ids ${VEXO_GENERATED_DIR}/prefs_texts/text_ids.h)
# The header is a by-product, written only when an id changes: a changed text then compiles
# the one table again, not every source that includes the ids.
add_custom_command(
  OUTPUT ${vexo_text_table}
  BYPRODUCTS ${vexo_text_ids}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_texts.py
          --output ${vexo_text_table}
          --ids-header ${vexo_text_ids}
          --help-host ${VEXO_HELP_HOST}
          --support-mail ${VEXO_SUPPORT_MAIL}
          ${vexo_text_files}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_texts.py ${vexo_text_files}
  COMMENT "Generating the interface text table"
  VERBATIM)
list(APPEND VEXO_GENERATED_SOURCES ${vexo_text_table} ${vexo_text_ids})

# The about panel's mail link names the same address as the texts: one setting for both.
target_compile_definitions(vexo_build INTERFACE VEXO_SUPPORT_MAIL="${VEXO_SUPPORT_MAIL}")
