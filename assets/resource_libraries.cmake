# icons.dll and sound.dll, built into the program's folder: real PE resource libraries made with
# the MinGW resource compiler and linker, so that they load as the libraries of a Windows
# installation do. The pictures are rendered from icons/*.svg, the alerts spoken from
# sounds/phrases.txt; the names come from icons.rc and sound.rc.

find_program(VELOTRAP_WINDRES x86_64-w64-mingw32-windres REQUIRED)
find_program(VELOTRAP_MINGW_LD x86_64-w64-mingw32-ld REQUIRED)
find_program(VELOTRAP_ESPEAK espeak-ng REQUIRED)
find_program(VELOTRAP_SOX sox REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)

set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${generated}/icons ${generated}/sounds)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/icons.rc ${CMAKE_CURRENT_SOURCE_DIR}/sound.rc)

# Compiles `rc`, whose files lie in `workdir`, into the program's folder as `library`.
function(velotrap_resource_library library rc workdir)
    set(object ${workdir}/${library}.o)
    add_custom_command(
        OUTPUT ${VELOTRAP_PROGRAM_DIR}/${library}
        COMMAND ${VELOTRAP_WINDRES} --preprocessor=cpp -i ${rc} -O coff -o ${object}
        COMMAND ${VELOTRAP_MINGW_LD} --dll -e 0 -s --subsystem windows --no-insert-timestamp
                -o ${VELOTRAP_PROGRAM_DIR}/${library} ${object}
        WORKING_DIRECTORY ${workdir}
        DEPENDS ${rc} ${ARGN}
        COMMENT "Building ${library}"
        VERBATIM)
endfunction()

# The names of the resources of a .rc file of ours: one "NAME TYPE file" line each.
function(velotrap_rc_names rc type result)
    file(STRINGS ${rc} lines REGEX "^[A-Z0-9]+ ${type} ")
    set(names)
    foreach(line ${lines})
        string(REGEX REPLACE " .*" "" name "${line}")
        list(APPEND names ${name})
    endforeach()
    set(${result} ${names} PARENT_SCOPE)
endfunction()

# The renderer of the icons, a tool of the build only: never instrumented, so that a
# sanitizer build can run it.
add_executable(svg_to_bmp tools/svg_to_bmp.cpp)
target_link_libraries(svg_to_bmp PRIVATE Qt6::Gui Qt6::Svg)
target_compile_options(svg_to_bmp PRIVATE -fno-sanitize=all)
target_link_options(svg_to_bmp PRIVATE -fno-sanitize=all)
set_target_properties(svg_to_bmp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

velotrap_rc_names(${CMAKE_CURRENT_SOURCE_DIR}/icons.rc BITMAP icon_names)
set(bitmaps)
set(missing)
foreach(name ${icon_names})
    string(TOLOWER ${name} lower)
    set(svg ${CMAKE_CURRENT_SOURCE_DIR}/icons/${lower}.svg)
    if(NOT EXISTS ${svg})
        list(APPEND missing icons/${lower}.svg)
        continue()
    endif()
    add_custom_command(
        OUTPUT ${generated}/icons/${lower}.bmp
        COMMAND svg_to_bmp ${svg} ${generated}/icons/${lower}.bmp 24
        DEPENDS svg_to_bmp ${svg}
        VERBATIM)
    list(APPEND bitmaps ${generated}/icons/${lower}.bmp)
endforeach()
set(libraries ${VELOTRAP_PROGRAM_DIR}/sound.dll)
if(missing)
    list(JOIN missing ", " missing)
    message(WARNING "icons.dll is not built: its artwork is missing in assets/ (${missing})")
else()
    velotrap_resource_library(icons.dll ${CMAKE_CURRENT_SOURCE_DIR}/icons.rc ${generated}/icons
        ${bitmaps})
    list(APPEND libraries ${VELOTRAP_PROGRAM_DIR}/icons.dll)
endif()

velotrap_rc_names(${CMAKE_CURRENT_SOURCE_DIR}/sound.rc RCDATA sound_names)
set(sounds)
foreach(name ${sound_names})
    string(TOLOWER ${name} lower)
    list(APPEND sounds ${generated}/sounds/${lower}.wav)
endforeach()
add_custom_command(
    OUTPUT ${sounds}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sounds/speak-alerts
            ${CMAKE_CURRENT_SOURCE_DIR}/sounds/phrases.txt ${generated}/sounds
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/speak-alerts
            ${CMAKE_CURRENT_SOURCE_DIR}/sounds/phrases.txt
    COMMENT "Speaking the alerts"
    VERBATIM)
velotrap_resource_library(sound.dll ${CMAKE_CURRENT_SOURCE_DIR}/sound.rc ${generated}/sounds
    ${sounds})

add_custom_target(resource_libraries ALL DEPENDS ${libraries})
