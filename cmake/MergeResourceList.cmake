# Writes the packed build configuration: the authored document with the
# generated resource list put inside its <resources> element.
#   cmake -DTEMPLATE=<build.xml> -DLIST=<resources.xml> -DOUTPUT=<packed build.xml>
#         [-DBUILD_TYPE=Debug|Release] -P MergeResourceList.cmake
# BUILD_TYPE replaces the root's type, so each preset packs the build type it is:
# a release build is a player's build (no statistics strip, console or cheats).
file(READ ${TEMPLATE} document)
file(READ ${LIST} generated)
string(REGEX MATCH "<resources>(.*)</resources>" found "${generated}")
if(NOT found)
  message(FATAL_ERROR "${LIST}: no <resources> element")
endif()
set(entries "${CMAKE_MATCH_1}")
string(REGEX MATCH "<resources>[^<]*</resources>|<resources/>" slot "${document}")
if(NOT slot)
  message(FATAL_ERROR "${TEMPLATE}: no empty <resources> element to fill")
endif()
string(REPLACE "${slot}" "<resources>${entries}</resources>" merged "${document}")
if(DEFINED BUILD_TYPE AND NOT BUILD_TYPE STREQUAL "")
  if(NOT BUILD_TYPE MATCHES "^(Debug|Release)$")
    message(FATAL_ERROR "BUILD_TYPE must be Debug or Release, not '${BUILD_TYPE}'")
  endif()
  string(REGEX REPLACE "(<build[^>]*[ \t\r\n])type=\"[^\"]*\"" "\\1type=\"${BUILD_TYPE}\"" merged "${merged}")
  if(NOT merged MATCHES "<build[^>]*type=\"${BUILD_TYPE}\"")
    message(FATAL_ERROR "${TEMPLATE}: the <build> element has no type attribute to set")
  endif()
endif()
file(WRITE ${OUTPUT}.tmp "${merged}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
