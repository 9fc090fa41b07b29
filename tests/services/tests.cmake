# The services tests read their fixtures and the shipped factory presets from the source tree.
if(TARGET services_tests)
    target_compile_definitions(services_tests PRIVATE
        LUNAPORT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        LUNAPORT_SERVICES_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
