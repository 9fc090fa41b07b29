# Control tests with real windows (menus, keyboard focus, pointer input through the window
# system), and the dialogs and newsfeed button with real windows (settings window, message
# box, folder chooser, news menu).
lunaport_add_display_test(controls_tests_display controls_tests "DisplayTest.*" LUNAPORT_CONTROLS_DISPLAY_TESTS)
lunaport_add_display_test(controls_tests_dialogs_display controls_tests "DialogDisplayTest.*" LUNAPORT_CONTROLS_DISPLAY_TESTS)
