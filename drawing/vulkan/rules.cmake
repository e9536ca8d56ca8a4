# The Vulkan engine's three shaders, compiled to SPIR-V at build time and linked in as
# tables of 32-bit words (glslc -mfmt=c writes them as a braced list).
find_program(VEXO_GLSLC glslc REQUIRED)
set(vexo_shader_dir ${CMAKE_CURRENT_LIST_DIR}/shaders)
set(vexo_shader_words "")
file(MAKE_DIRECTORY ${VEXO_GENERATED_DIR}/drawing/vulkan)
foreach(shader vexoGeometryFunc.comp vexoVertexFunc.vert vexoFragmentFunc.frag)
  set(words ${VEXO_GENERATED_DIR}/drawing/vulkan/${shader}.inc)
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
# The Vulkan folder is an object library of its own: it compiles the shaders' words in, so it
# waits for them.
add_custom_target(vexo_vulkan_shaders DEPENDS ${vexo_shader_words})
if(TARGET vexo_wall_drawing_vulkan)
  add_dependencies(vexo_wall_drawing_vulkan vexo_vulkan_shaders)
endif()
