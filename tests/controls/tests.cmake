# The control tests that need real windows (menus, keyboard focus, pointer input through
# the window system) run in a virtual X server of their own, as they move its pointer;
# in the plain controls_tests run they skip.
find_program(XVFB_RUN xvfb-run)

if(XVFB_RUN AND TARGET controls_tests)
    add_test(NAME controls_tests_display
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24"
                     $<TARGET_FILE:controls_tests> --gtest_filter=DisplayTest.*)
    set_tests_properties(controls_tests_display PROPERTIES
        ENVIRONMENT "LUNAPORT_TEST_OUTPUT_DIR=${CMAKE_BINARY_DIR}/test-output;LUNAPORT_CONTROLS_DISPLAY_TESTS=1"
        FAIL_REGULAR_EXPRESSION "JUCE Assertion failure"
        TIMEOUT 300)
endif()

# The dialogs and the newsfeed button with real windows (settings window, message box,
# folder chooser, news menu), likewise in an X server of their own.
if(XVFB_RUN AND TARGET controls_tests)
    add_test(NAME controls_tests_dialogs_display
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24"
                     $<TARGET_FILE:controls_tests> --gtest_filter=DialogDisplayTest.*)
    set_tests_properties(controls_tests_dialogs_display PROPERTIES
        ENVIRONMENT "LUNAPORT_TEST_OUTPUT_DIR=${CMAKE_BINARY_DIR}/test-output;LUNAPORT_CONTROLS_DISPLAY_TESTS=1"
        FAIL_REGULAR_EXPRESSION "JUCE Assertion failure"
        TIMEOUT 300)
endif()
