# Third-party libraries. The Debian packages that provide them are listed in packages.txt.

find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_library(fmt_static STATIC ${CMAKE_CURRENT_LIST_DIR}/fmt_library.cpp)

# BLAS and LAPACK come from the serial OpenBLAS, linked statically: a run then stays on one
# thread whichever BLAS the system prefers, and starts without loading a large shared library.
find_library(SERIAL_OPENBLAS libopenblas.a PATH_SUFFIXES openblas-serial REQUIRED)
add_library(blas INTERFACE)
target_link_libraries(blas INTERFACE ${SERIAL_OPENBLAS})

# LAPACK's drivers that the tests and benchmarks take as references (dgesvd, dsysv ...) call the
# Fortran runtime, which OpenBLAS's package brings along; the programs need none of them.
find_library(FORTRAN_RUNTIME NAMES gfortran libgfortran.so.5 REQUIRED)
add_library(lapack_reference INTERFACE)
target_link_libraries(lapack_reference INTERFACE blas ${FORTRAN_RUNTIME})
