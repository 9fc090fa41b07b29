# Editor tests on a real desktop: the system's message boxes and save dialog, the main menu's
# popup, the pointer over the resize corner.
lunaport_add_display_test(editor_tests_display editor_tests "EditorDisplayTest.*" LUNAPORT_EDITOR_DISPLAY_TESTS)

# The reset box's texts compiled with full optimisation whatever the build type, as the
# plug-in is in a Release build; the editor tests link this code and scan its object file
# for the plain texts.
add_library(reset_box_text_probe OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/editor/probe/ResetBoxTextProbe.cpp")
target_include_directories(reset_box_text_probe PRIVATE
    "${CMAKE_SOURCE_DIR}"
    $<TARGET_PROPERTY:LunaportVX417,INCLUDE_DIRECTORIES>)
target_compile_definitions(reset_box_text_probe PRIVATE $<TARGET_PROPERTY:LunaportVX417,COMPILE_DEFINITIONS>)
target_compile_options(reset_box_text_probe PRIVATE -O3 -Wall -Wextra)
target_sources(editor_tests PRIVATE $<TARGET_OBJECTS:reset_box_text_probe>)
target_compile_definitions(editor_tests PRIVATE
    LUNAPORT_RESET_BOX_PROBE_OBJECT="$<TARGET_OBJECTS:reset_box_text_probe>")
