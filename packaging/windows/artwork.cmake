# The Windows window's pictures, made here because the Windows cross build has no SVG renderer:
# .ico files in <build>/windows-artwork, packed by icotool (icoutils) from PNGs that svg_to_png
# renders. The application icon in the sizes the shell asks for, the category icons of the
# summary and the two picture buttons at 18 pixels and twice that for screens of 192 DPI.
find_program(VELOTRAP_ICOTOOL icotool)
if(NOT VELOTRAP_ICOTOOL)
    message(STATUS "icotool not found: the Windows window's icons are not made")
    return()
endif()

set(VELOTRAP_WINDOW_ARTWORK ${CMAKE_BINARY_DIR}/windows-artwork)
set(pngs_dir ${CMAKE_CURRENT_BINARY_DIR}/windows-png)
file(MAKE_DIRECTORY ${VELOTRAP_WINDOW_ARTWORK} ${pngs_dir})

# Packs `svg` at `sizes` into windows-artwork/<name>.ico; a 256-pixel picture stays PNG inside.
function(velotrap_windows_icon name svg)
    set(pngs)
    set(arguments)
    foreach(size ${ARGN})
        set(png ${pngs_dir}/${name}-${size}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND svg_to_png ${svg} ${png} ${size}
            DEPENDS svg_to_png ${svg}
            VERBATIM)
        list(APPEND pngs ${png})
        if(size EQUAL 256)
            list(APPEND arguments -r ${png})
        else()
            list(APPEND arguments ${png})
        endif()
    endforeach()
    add_custom_command(
        OUTPUT ${VELOTRAP_WINDOW_ARTWORK}/${name}.ico
        COMMAND ${VELOTRAP_ICOTOOL} -c -o ${VELOTRAP_WINDOW_ARTWORK}/${name}.ico ${arguments}
        DEPENDS ${pngs}
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY VELOTRAP_WINDOWS_ICONS
        ${VELOTRAP_WINDOW_ARTWORK}/${name}.ico)
endfunction()

velotrap_windows_icon(velotrap ${CMAKE_CURRENT_SOURCE_DIR}/velotrap.svg 16 24 32 48 256)
foreach(name tick connection)
    velotrap_windows_icon(${name} ${CMAKE_SOURCE_DIR}/assets/buttons/${name}.svg 18 36)
endforeach()
foreach(name radar redlight redlightonly section mobile speed hump badroad direction crossroad
        danger)
    velotrap_windows_icon(${name} ${CMAKE_SOURCE_DIR}/assets/icons/${name}.svg 18 36)
endforeach()
get_property(windows_icons GLOBAL PROPERTY VELOTRAP_WINDOWS_ICONS)
add_custom_target(windows_artwork ALL DEPENDS ${windows_icons})
