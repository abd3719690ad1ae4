# What the cross-compiled tree and the host's tests have in common.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

get_filename_component(KELVO_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
include_directories(${KELVO_ROOT} ${KELVO_ROOT}/include)

# Only C++: the C files are the two libraries, which are not ours to mend.
add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wshadow;-Wundef;-Wcast-qual;-Wvla;-Werror>")

set(LIBFDT_SOURCES fdt.c fdt_empty_tree.c fdt_ro.c fdt_rw.c fdt_sw.c fdt_wip.c)
list(TRANSFORM LIBFDT_SOURCES PREPEND ${LIBFDT_DIR}/)
