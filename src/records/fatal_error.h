// How both programs stop on a failure: an exception that `main` turns into exit status 1.
#pragma once

#include <stdexcept>

namespace records {

/// Ends the run as a failure. `what()` is the text that `main` still has to show on the
/// console; it is empty when the thrower has already said everything.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace records
