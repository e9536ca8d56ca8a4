# The Vulkan engine's three shaders, compiled to SPIR-V at build time and linked in as
# tables of 32-bit words (glslc -mfmt=c writes them as a braced list).
find_program(VEXO_GLSLC glslc REQUIRED)
set(vexo_shader_dir ${CMAKE_CURRENT_LIST_DIR}/shaders)
set(vexo_shader_words "")
foreach(shader vexoGeometryFunc.comp vexoVertexFunc.vert vexoFragmentFunc.frag)
  set(words ${VEXO_GENERATED_DIR}/${shader}.inc)
  add_custom_command(
    OUTPUT ${words}
    COMMAND ${VEXO_GLSLC} --target-env=vulkan1.0 -O -mfmt=c -I ${vexo_shader_dir}
            -o ${words} ${vexo_shader_dir}/${shader}
    DEPENDS ${vexo_shader_dir}/${shader} ${vexo_shader_dir}/vexo_shapes.glsl
    COMMENT "Compiling the shader ${shader}"
    VERBATIM)
  list(APPEND vexo_shader_words ${words})
endforeach()
list(APPEND VEXO_GENERATED_SOURCES ${vexo_shader_words})
