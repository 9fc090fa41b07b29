# The plug-in: one shared-code library (LunaportVX417) that holds every line of product
# code, and the VST3, LV2 and Standalone wrappers that JUCE builds around it. The tests
# link the same library.

set(LUNAPORT_LV2_URI "https://orvanta.example/plugins/lunaport-vx417")

juce_add_plugin(LunaportVX417
    PRODUCT_NAME "Lunaport VX417"
    COMPANY_NAME "Orvanta"
    COMPANY_WEBSITE "https://orvanta.example"
    BUNDLE_ID "com.orvanta.lunaportvx417"
    VERSION "1.4"
    PLUGIN_MANUFACTURER_CODE Orvn
    PLUGIN_CODE Qzk4
    DESCRIPTION "Analog/digital modeled vintage echo reverb."
    FORMATS VST3 LV2 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Delay Reverb
    LV2URI "${LUNAPORT_LV2_URI}"
    LV2_SHARED_LIBRARY_NAME "LunaportVX417"
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD ${LUNAPORT_COPY_PLUGINS}
    VST3_COPY_DIR "$ENV{HOME}/.vst3"
    LV2_COPY_DIR "$ENV{HOME}/.lv2")

target_compile_definitions(LunaportVX417
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JucePlugin_LV2URI="${LUNAPORT_LV2_URI}")

target_include_directories(LunaportVX417 PUBLIC "${CMAKE_SOURCE_DIR}")

# Every .cpp under the product folders belongs to the library.
foreach(area processor engine services controls editor)
    file(GLOB_RECURSE area_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${area}/*.cpp")
    target_sources(LunaportVX417 PRIVATE ${area_sources})
endforeach()

# Fonts and artwork compiled in as binary data (see resources/).
include("${CMAKE_SOURCE_DIR}/resources/resources.cmake" OPTIONAL)

# Outside documents are read with parsers built for hostile input: expat for XML (host state,
# presets, settings, the newsfeed store) and nlohmann-json for the news service's answers.
find_package(EXPAT REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)

target_link_libraries(LunaportVX417
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
        EXPAT::EXPAT
        nlohmann_json::nlohmann_json
    PUBLIC
        juce::juce_recommended_config_flags)

if(TARGET LunaportAssets)
    target_link_libraries(LunaportVX417 PUBLIC LunaportAssets)
endif()

target_compile_options(LunaportVX417 PRIVATE -Wall -Wextra)

# The audio path's arithmetic is exact to the written formulas: no fused multiply-adds behind
# our back on targets that have them (and never fast-math).
target_compile_options(LunaportVX417 PUBLIC -ffp-contract=off)

# JUCE's own module sources are compiled into our targets; their warnings are not ours.
file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.mm")
set_source_files_properties(${juce_module_sources} PROPERTIES COMPILE_OPTIONS "-w")
