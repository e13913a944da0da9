// The arrays of vectors, OrvVectorArray, OrvVectorDoubleArray and OrvVectorIntArray, read from a
// text or binary file as the generic loader reads them.
#include "numlib/containers/vector_array.h"
#include "library_file.h"
#include "numlib/containers/container_file.h"

namespace {

template <class Array>
void read(const std::string& name, numlib::Encoding encoding) {
    numlib::ContainerReader reader(name, encoding,
                                   {"Can't open the array's file", "Can't read the array's file"});
    Array A;
    A.read(reader);
    for (int i = 1; i <= A.numVectors(); ++i) {
        if (const int size = A.GetVectorSize(i); size > 0) {
            fuzz::keep(A(i, 1));
            fuzz::keep(A(i, size));
        }
    }
}

}  // namespace

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "array.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const unsigned twin = fuzz::pick(choice, 3);
    const auto encoding =
        fuzz::pickFlag(choice) ? numlib::Encoding::binary : numlib::Encoding::text;
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    if (twin == 0) read<numlib::OrvVectorArray>(name, encoding);
    if (twin == 1) read<numlib::OrvVectorDoubleArray>(name, encoding);
    if (twin == 2) read<numlib::OrvVectorIntArray>(name, encoding);
}
