# kestrune_version_resource(TARGET DESCRIPTION [WINDOWED]): on Windows, gives
# the program a version resource with the product's name, version and icon,
# and its manifest (UTF-8 as its code page, long paths, Common Controls 6;
# a WINDOWED program is also per-monitor DPI aware).
function(kestrune_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(KESTRUNE_PROGRAM ${target})
    set(KESTRUNE_DESCRIPTION "${description}")
    set(KESTRUNE_ICON "${PROJECT_SOURCE_DIR}/examples/sample-module/editor/img/kestrune.ico")
    set(KESTRUNE_DPI "")
    set(KESTRUNE_DPI_NOTE "")
    if("WINDOWED" IN_LIST ARGN)
        set(KESTRUNE_DPI_NOTE ", and it draws itself for each monitor's scale")
        string(CONCAT KESTRUNE_DPI "\n"
            "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
            "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>")
    endif()
    set(KESTRUNE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows.manifest.in ${KESTRUNE_MANIFEST} @ONLY)
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
    set_property(SOURCE ${resource} APPEND PROPERTY OBJECT_DEPENDS ${KESTRUNE_MANIFEST})
endfunction()
