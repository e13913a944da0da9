// The output of accepted steps.
#include "numlib/ode/step_output.h"

#include <utility>

namespace numlib {

void StepOutput::toCallback(StepCallback callback) {
    close();
    callback_ = std::move(callback);
}

void StepOutput::toFile(const std::string& fileName, std::vector<int> components,
                        const std::string& title) {
    close();
    try {
        file_.emplace(fileName);
    } catch (const records::FatalError&) {
        OrvFatalError("%s", reason::cannotOpen);
    }
    components_ = std::move(components);
    file_->put(title + "\nt ");
    for (const int i : components_) file_->put(formatted("y[%d] ", i));
}

void StepOutput::close() {
    callback_ = nullptr;
    if (file_) file_->close();
    file_.reset();
}

void StepOutput::write(OrvVectorDouble& y, double t) {
    if (callback_) callback_(y, t);
    if (!file_) return;
    file_->put(formatted("\n%e ", t));
    for (const int i : components_) file_->put(formatted("%e ", y(i)));
}

void StepOutput::flush() {
    if (file_) file_->flush();
}

}  // namespace numlib
