# Language level, warnings and optimisation for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

if(NOT CMAKE_BUILD_TYPE AND NOT ZELKOR_SANITIZE AND NOT ZELKOR_FUZZ)
  set(CMAKE_BUILD_TYPE Release)
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Werror)

# Never -ffast-math: the solver runs with floating-point faults trapped. Nothing reads errno
# after a math call, and saying so lets sqrt be inlined.
add_compile_options(-fno-math-errno -fopenmp-simd -ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections)

# A small hot loop that straddles a 64-byte boundary of the code fetches from two windows per
# iteration and runs up to half as fast again; where a loop falls is a matter of every function
# linked before it, so an unrelated change could move a kernel across such a boundary and back.
# Starting each loop on a 32-byte boundary keeps a loop of up to 32 bytes inside one window.
add_compile_options(-falign-loops=32)

if(ZELKOR_SANITIZE)
  add_compile_options(-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=all)
  # Instrumentation makes g++ misjudge this inside the standard library; the plain build checks it.
  add_compile_options(-Wno-maybe-uninitialized)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZELKOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzing build needs clang: CXX=clang++-14")
  endif()
  add_compile_options(-O1 -g -fno-omit-frame-pointer
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  # clang reports the simd loops it leaves scalar; that is a matter of speed, not of correctness.
  add_compile_options(-Wno-pass-failed)
  # clang 14 cannot assemble the type signatures of the function check next to the coverage
  # tables in some files ("Cannot represent a difference across sections"); the check only
  # catches calls through a pointer of the wrong function type.
  add_compile_options(-fno-sanitize=function)
  add_link_options(-fsanitize=address,undefined)
endif()
