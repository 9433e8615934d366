# The outside libraries of the web build. The browser has no system libraries:
# what the desktop takes from SDL, libcurl, OpenSSL, libzip, libpng, zlib and
# FreeType comes from emscripten itself (WebGL, OpenAL, fetch) or from our own
# code on top of stb. The header-only libraries are Debian's own headers, seen
# through a folder that holds them alone, so the compiler never meets the
# desktop's C library headers in /usr/include.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(entry nlohmann stb pugixml.hpp pugiconfig.hpp)
  if(EXISTS /usr/include/${entry} AND NOT EXISTS ${web_include}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${web_include}/${entry} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(velkaro_stb INTERFACE IMPORTED)
target_include_directories(velkaro_stb SYSTEM INTERFACE ${web_include})

# pugixml: Debian ships its headers only; its source package gives the one
# source file (scripts/web-deps fetches it with apt-get source).
set(VELKARO_PUGIXML_SOURCE "" CACHE PATH "Folder of pugixml.cpp (from Debian's pugixml source package)")
if(NOT EXISTS ${VELKARO_PUGIXML_SOURCE}/pugixml.cpp)
  message(FATAL_ERROR "The web build needs pugixml.cpp: run scripts/web-deps, or set VELKARO_PUGIXML_SOURCE")
endif()
add_library(velkaro_pugixml STATIC ${VELKARO_PUGIXML_SOURCE}/pugixml.cpp)
target_include_directories(velkaro_pugixml SYSTEM PUBLIC ${web_include})
add_library(pugixml::pugixml ALIAS velkaro_pugixml)

# No threads in the browser build: the worker pool runs its work between frames.
add_library(Threads::Threads INTERFACE IMPORTED)

# The content the game loads is drawn by a desktop build's generator (it needs
# cairo); the web build packs that build's output.
set(VELKARO_HOST_BIN "${PROJECT_SOURCE_DIR}/build/dev/bin" CACHE PATH
    "bin folder of a desktop build whose content/ the web build packs")

if(VELKARO_TESTS)
  # GoogleTest from Debian's sources, built for the web.
  if(NOT TARGET gtest)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  foreach(name gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${name})
      add_library(GTest::${name} ALIAS ${name})
    endif()
  endforeach()
endif()
