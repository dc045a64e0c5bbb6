# Compiles sources as the library's own code.
function(veltrane_add_objects name)
    add_library(${name} OBJECT ${ARGN})
    target_link_libraries(${name} PRIVATE veltrane_headers)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE -fno-math-errno -fno-exceptions -fno-rtti -fno-lto)
    if(VELTRANE_FUZZER)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Compiles sources once per instruction set, each time into a namespace of its own, and adds both to a target.
# The linker keeps the first copy of an inline function from outside those namespaces, so the baseline comes first.
function(veltrane_add_builds target)
    foreach(build Sse2 Avx2)
        veltrane_add_objects(${target}_${build} ${ARGN})
        target_compile_definitions(${target}_${build} PRIVATE VELTRANE_BUILD=${build})
        target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_${build}>)
    endforeach()
    target_compile_options(${target}_Avx2 PRIVATE -mavx2 -mfma -mbmi -mbmi2)
endfunction()
