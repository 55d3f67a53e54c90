# What the core needs on Windows, included from src/core/CMakeLists.txt.

# Boost's headers (Beast, Asio) come from the host: an include folder holding only "boost", so
# that no other host header is found in place of MinGW's.
set(VELOTRAP_HOST_BOOST ${CMAKE_BINARY_DIR}/host-boost)
if(NOT EXISTS ${VELOTRAP_HOST_BOOST}/boost)
    file(MAKE_DIRECTORY ${VELOTRAP_HOST_BOOST})
    file(CREATE_LINK /usr/include/boost ${VELOTRAP_HOST_BOOST}/boost SYMBOLIC)
endif()
target_include_directories(velotrap_core SYSTEM PUBLIC ${VELOTRAP_HOST_BOOST})
target_compile_definitions(velotrap_core PUBLIC _WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX)
# zlib goes into the program rather than beside it.
set(ZLIB_USE_STATIC_LIBS ON)
# Sockets for the HTTP client, DPAPI for the proxy password.
target_link_libraries(velotrap_core PUBLIC ws2_32 mswsock crypt32)

# The public suffix list goes into the program, from Debian's publicsuffix package: the rules
# only, one a line.
set(VELOTRAP_SUFFIX_LIST /usr/share/publicsuffix/public_suffix_list.dat)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELOTRAP_SUFFIX_LIST})
file(STRINGS ${VELOTRAP_SUFFIX_LIST} VELOTRAP_SUFFIX_RULES ENCODING UTF-8 REGEX "^[^/ \t]")
list(JOIN VELOTRAP_SUFFIX_RULES "\n" VELOTRAP_SUFFIX_RULES)
set(VELOTRAP_SUFFIX_SOURCE ${CMAKE_BINARY_DIR}/generated/core/update/suffix_list_text.cpp)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/update/windows/suffix_list_text.cpp.in
    ${VELOTRAP_SUFFIX_SOURCE} @ONLY)
target_sources(velotrap_core PRIVATE ${VELOTRAP_SUFFIX_SOURCE})
set_source_files_properties(${VELOTRAP_SUFFIX_SOURCE} PROPERTIES
    COMPILE_OPTIONS -Wno-overlength-strings)
