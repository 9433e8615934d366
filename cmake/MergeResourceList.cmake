# Writes the packed build configuration: the authored document with the
# generated resource list put inside its <resources> element.
#   cmake -DTEMPLATE=<build.xml> -DLIST=<resources.xml> -DOUTPUT=<packed build.xml> -P MergeResourceList.cmake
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
file(WRITE ${OUTPUT}.tmp "${merged}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
