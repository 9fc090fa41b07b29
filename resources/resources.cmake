# Fonts and artwork compiled into the plug-in (target LunaportAssets, namespace BinaryData).
#
# No picture is kept in the repository: the artwork generator (tools/artwork) is built
# first and renders every picture of resources/PictureTable.h into ${LUNAPORT_ARTWORK_DIR}
# at build time; it also writes the two text faces (PT Sans from Debian's fonts-paratype,
# renamed to the family "My Font") and copies the icon font (fonts-font-awesome).

set(LUNAPORT_FONT_REGULAR "/usr/share/fonts/truetype/paratype/PTS55F.ttf" CACHE FILEPATH "PT Sans Regular (fonts-paratype)")
set(LUNAPORT_FONT_BOLD "/usr/share/fonts/truetype/paratype/PTS75F.ttf" CACHE FILEPATH "PT Sans Bold (fonts-paratype)")
set(LUNAPORT_FONT_ICONS "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf" CACHE FILEPATH "FontAwesome 4.7 (fonts-font-awesome)")

foreach(font_file IN ITEMS "${LUNAPORT_FONT_REGULAR}" "${LUNAPORT_FONT_BOLD}" "${LUNAPORT_FONT_ICONS}")
    if(NOT EXISTS "${font_file}")
        message(FATAL_ERROR "Font ${font_file} is missing: install the Debian packages fonts-paratype and fonts-font-awesome")
    endif()
endforeach()

set(LUNAPORT_ARTWORK_DIR "${CMAKE_BINARY_DIR}/artwork")
file(MAKE_DIRECTORY "${LUNAPORT_ARTWORK_DIR}")

# The generator: a headless console program that needs only juce_graphics.
juce_add_console_app(LunaportArtworkGenerator PRODUCT_NAME "LunaportArtworkGenerator")
file(GLOB artwork_generator_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/artwork/*.cpp")
# The preview composes film strips with the controls' own frame rule (juce_graphics only).
target_sources(LunaportArtworkGenerator PRIVATE ${artwork_generator_sources} "${CMAKE_SOURCE_DIR}/controls/FilmStrip.cpp")
target_include_directories(LunaportArtworkGenerator PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(LunaportArtworkGenerator PRIVATE
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0)
target_link_libraries(LunaportArtworkGenerator PRIVATE juce::juce_graphics PUBLIC juce::juce_recommended_config_flags)
# Rendering runs at every clean build: keep it fast even in Debug trees.
target_compile_options(LunaportArtworkGenerator PRIVATE -O2 -g0 -Wall -Wextra)
# A build tool, not product code: sanitizer trees (LUNAPORT_SANITIZE) build it plain, so
# it renders at full speed and its exit is not judged by the leak checker.
foreach(option_property IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(generator_options LunaportArtworkGenerator ${option_property})
    if(generator_options)
        list(FILTER generator_options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer")
        set_property(TARGET LunaportArtworkGenerator PROPERTY ${option_property} ${generator_options})
    endif()
endforeach()

# The file names come from the picture table, so the table stays the one list.
file(STRINGS "${CMAKE_SOURCE_DIR}/resources/PictureTable.h" picture_table_lines REGEX "\"[a-z_]+\\.(png|svg|ttf)\"")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/PictureTable.h")
set(lunaport_asset_files)
foreach(line IN LISTS picture_table_lines)
    string(REGEX MATCH "\"([a-z_]+\\.(png|svg|ttf))\"" file_match "${line}")
    list(APPEND lunaport_asset_files "${LUNAPORT_ARTWORK_DIR}/${CMAKE_MATCH_1}")
endforeach()
list(REMOVE_DUPLICATES lunaport_asset_files)

add_custom_command(OUTPUT ${lunaport_asset_files}
    COMMAND LunaportArtworkGenerator "${LUNAPORT_ARTWORK_DIR}" "${LUNAPORT_FONT_REGULAR}" "${LUNAPORT_FONT_BOLD}" "${LUNAPORT_FONT_ICONS}"
    DEPENDS LunaportArtworkGenerator "${LUNAPORT_FONT_REGULAR}" "${LUNAPORT_FONT_BOLD}" "${LUNAPORT_FONT_ICONS}"
    COMMENT "Rendering the product's artwork"
    VERBATIM)
add_custom_target(LunaportArtwork DEPENDS ${lunaport_asset_files})

# juce_add_binary_data wants its files to exist when CMake runs; the real ones are written
# by the command above, on which the generated BinaryData sources are then made to depend.
foreach(asset IN LISTS lunaport_asset_files)
    if(NOT EXISTS "${asset}")
        file(TOUCH "${asset}")
    endif()
endforeach()

juce_add_binary_data(LunaportAssets SOURCES ${lunaport_asset_files})
set_target_properties(LunaportAssets PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/juce_binarydata_LunaportAssets/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${lunaport_asset_files})
add_dependencies(LunaportAssets LunaportArtwork)
