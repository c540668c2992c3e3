# Run with -DSOURCE_DIR=<the checkout's src>: fails, naming each include, where a file of src/ outside the
# composition root (src/app) and the entry point includes a header of src/app. The root makes the areas'
# screens from the services; an area knows nothing of it.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(FILTER sources EXCLUDE REGEX "^(app/|main\\.cpp$)")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    foreach(include IN LISTS includes)
        string(APPEND found "\n  src/${source}: ${include}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "an area includes the composition root (src/app):${found}")
endif()
