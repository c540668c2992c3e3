# Run with -DSOURCE_DIR=<the checkout's src>: fails, naming each line, where a screen's model (an area's
# *Model.h or *Model.cpp) or the run screen's engine and events name a JSON type. The server's JSON is read
# where a reply comes in, by the records of src/model and src/net, and written where a request goes out; a
# model works on what those readers made of it.
file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*/*Model.h" "${SOURCE_DIR}/*/*Model.cpp"
     "${SOURCE_DIR}/run/RunEngine*.h" "${SOURCE_DIR}/run/RunEngine*.cpp" "${SOURCE_DIR}/run/RunEvent*.h")
list(FILTER sources EXCLUDE REGEX "^(model|net|platform)/")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "QJson(Value|Object|Array|Document)")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(APPEND found "\n  src/${source}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "a model or the run engine names a JSON type:${found}")
endif()
