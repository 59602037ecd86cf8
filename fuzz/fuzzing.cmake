# Included by the top-level CMakeLists.txt when TAVOLUX_FUZZ is on, before
# any library is defined: the fuzz targets link the project's own libraries,
# so those are built with the same instrumentation. Use a build folder of its
# own (make fuzz uses build-fuzz).

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAVOLUX_FUZZ needs clang and libFuzzer: configure a separate build folder with "
                      "-DCMAKE_CXX_COMPILER=clang++-14, or run make fuzz.")
endif()

# Undefined behaviour stops the run like a crash, so it becomes a finding.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# tavolux_add_fuzzer(name source [libraries...])
#
# A libFuzzer target: source defines LLVMFuzzerTestOneInput (and, for a
# target that needs the toolkit's windows, fonts or device contexts,
# LLVMFuzzerInitialize calling tvFuzzStartToolkit() from fuzzsupport.h).
# It links the fuzz support library and the given libraries. make fuzz runs every target added this way,
# with seeds from fuzz/corpus/<name>/ and the dictionary fuzz/<name>.dict
# when they exist.
function(tavolux_add_fuzzer name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE tavolux_fuzz_support ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND PROPERTY TAVOLUX_FUZZERS ${name})
endfunction()

# The list of targets for fuzz/run-fuzzers, written once every directory
# has added its own.
function(_tavolux_write_fuzzer_list)
  get_property(names GLOBAL PROPERTY TAVOLUX_FUZZERS)
  list(SORT names)
  list(JOIN names "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/fuzzers.txt "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tavolux_write_fuzzer_list)
