# kestrune_version_resource(TARGET DESCRIPTION): on Windows, gives the
# program a version resource with the product's name, version and icon.
function(kestrune_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(KESTRUNE_PROGRAM ${target})
    set(KESTRUNE_DESCRIPTION "${description}")
    set(KESTRUNE_ICON "${PROJECT_SOURCE_DIR}/examples/sample-module/editor/img/kestrune.ico")
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
endfunction()
