# Editor tests on a real desktop: the system's message boxes and save dialog, the main menu's
# popup, the pointer over the resize corner.
lunaport_add_display_test(editor_tests_display editor_tests "EditorDisplayTest.*" LUNAPORT_EDITOR_DISPLAY_TESTS)
