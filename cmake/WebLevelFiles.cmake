# The web page's level files, fetched when a round needs one rather than
# packed: each of SOURCE/<series>/<island>/<level>.1.json (the series in
# SERIES) is copied to OUTPUT_DIR as level_<series>_<island>_<level>_<md5>.json,
# a name that carries its content's hash (kept by the browser for good, and by
# the page's cache storage), and INDEX maps "<series>/<island>/<level>" to that
# name. Files are written only when their content changes.
#   cmake -DSOURCE=… -DSERIES=encrypted,expert_encrypted -DOUTPUT_DIR=… -DINDEX=… -P WebLevelFiles.cmake
foreach(variable SOURCE SERIES OUTPUT_DIR INDEX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "WebLevelFiles.cmake needs -D${variable}=…")
  endif()
endforeach()

string(REPLACE "," ";" SERIES "${SERIES}")
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(entries "")
foreach(series ${SERIES})
  file(GLOB files RELATIVE ${SOURCE}/${series} ${SOURCE}/${series}/*/*.1.json)
  list(SORT files)
  foreach(relative ${files})
    if(NOT relative MATCHES "^([0-9]+)/([0-9]+)\\.1\\.json$")
      continue()
    endif()
    set(island ${CMAKE_MATCH_1})
    set(level ${CMAKE_MATCH_2})
    file(MD5 ${SOURCE}/${series}/${relative} digest)
    set(name level_${series}_${island}_${level}_${digest}.json)
    if(NOT EXISTS ${OUTPUT_DIR}/${name})
      file(COPY_FILE ${SOURCE}/${series}/${relative} ${OUTPUT_DIR}/${name})
    endif()
    list(APPEND entries "\"${series}/${island}/${level}\": \"${name}\"")
  endforeach()
endforeach()

list(JOIN entries ",\n  " body)
set(text "{\n  ${body}\n}\n")
set(old "")
if(EXISTS ${INDEX})
  file(READ ${INDEX} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${INDEX} "${text}")
endif()
