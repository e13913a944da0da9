// Which of a matrix's two linear systems a solve refers to.
#pragma once

namespace lu {

enum class System {
    plain,      ///< A x = b
    transposed  ///< A' x = b
};

}  // namespace lu
