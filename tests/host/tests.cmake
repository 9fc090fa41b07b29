# The host-level test: a small JUCE host that loads the built VST3 and LV2 bundles and talks
# to them only through the plug-in interfaces, the way a DAW does. It is its own program with
# its own JUCE build (plug-in hosting on), so it does not link the product library.
juce_add_console_app(host_tests PRODUCT_NAME "Lunaport Host Tests")

target_sources(host_tests PRIVATE
    host/HostTests.cpp
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp")

target_compile_definitions(host_tests PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JucePlugin_LV2URI="${LUNAPORT_LV2_URI}")

target_link_libraries(host_tests PRIVATE
    juce::juce_audio_processors
    juce::juce_audio_utils
    juce::juce_recommended_config_flags
    GTest::gtest)

target_compile_options(host_tests PRIVATE -Wall -Wextra)
add_dependencies(host_tests LunaportVX417_VST3 LunaportVX417_LV2 LunaportVX417_Standalone)

add_test(NAME host_tests COMMAND host_tests)
# HOME points into the build tree, so plug-ins installed for the user (~/.lv2) never mix in.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-home")
set_tests_properties(host_tests PROPERTIES
    ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;LUNAPORT_VST3_BUNDLE=$<GENEX_EVAL:$<TARGET_PROPERTY:LunaportVX417_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>;LUNAPORT_LV2_BUNDLE=$<GENEX_EVAL:$<TARGET_PROPERTY:LunaportVX417_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>;LUNAPORT_STANDALONE_APP=$<TARGET_FILE:LunaportVX417_Standalone>"
    FAIL_REGULAR_EXPRESSION "JUCE Assertion failure")

# The editor opened the way a plug-in validator opens it on a build machine: a fresh process on
# a fresh X server without a window manager (xvfb-run starts none), with no window of the
# test's own. Only the VST3 is asked, as the validator does.
if(XVFB_RUN)
    add_test(NAME host_tests_bare_server
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:host_tests>
                     --gtest_filter=BareServerEditorTest.*)
    set_tests_properties(host_tests_bare_server PROPERTIES
        ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;LUNAPORT_HOST_BARE_SERVER_TEST=1;LUNAPORT_VST3_BUNDLE=$<GENEX_EVAL:$<TARGET_PROPERTY:LunaportVX417_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        FAIL_REGULAR_EXPRESSION "JUCE Assertion failure"
        TIMEOUT 300)
endif()
