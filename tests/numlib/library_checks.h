// Checks shared by the tests of the numerical library.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "numlib/containers.h"
#include "numlib/core/errors.h"
#include "numlib/core/platform.h"
#include "support/files.h"
#include "support/trapped_faults.h"

namespace numlib {

using support::TrappedFaults;

/// The text of the fatal error that `action` ends with, or "no error".
inline std::string fatalText(const std::function<void()>& action) {
    try {
        action();
    } catch (const LibraryError& error) {
        return error.text();
    }
    return "no error";
}

/// What `action` writes to the print file.
inline std::string printedBy(const std::function<void()>& action) {
    const support::ScratchFolder folder;
    OrvOpenPrintFile();
    fatalText(action);
    closePrintFile();
    return support::readFile("OrvFile.txt");
}

struct FatalCase {
    std::function<void()> action;
    std::string text;
};

inline void expectFatal(const std::vector<FatalCase>& cases) {
    for (const auto& [action, text] : cases) EXPECT_EQ(fatalText(action), text);
}

inline OrvMatrixDouble transposed(OrvMatrixDouble A) {
    Transpose(&A);
    return A;
}

/// The elements of a container, in a form that matchers can print.
template <class Container>
auto valuesOf(const Container& container) {
    return std::vector(container.elements().begin(), container.elements().end());
}

}  // namespace numlib
