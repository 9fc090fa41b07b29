# The editor tests that need a real desktop (the system's message boxes and save dialog, the
# main menu's popup, the pointer over the resize corner) run in a virtual X server of their
# own, as they move its pointer; in the plain editor_tests run they skip.
find_program(XVFB_RUN xvfb-run)

if(XVFB_RUN AND TARGET editor_tests)
    add_test(NAME editor_tests_display
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24"
                     $<TARGET_FILE:editor_tests> --gtest_filter=EditorDisplayTest.*)
    set_tests_properties(editor_tests_display PROPERTIES
        ENVIRONMENT "LUNAPORT_TEST_OUTPUT_DIR=${CMAKE_BINARY_DIR}/test-output;LUNAPORT_EDITOR_DISPLAY_TESTS=1"
        FAIL_REGULAR_EXPRESSION "JUCE Assertion failure"
        TIMEOUT 300)
endif()
