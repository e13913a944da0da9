// Set-up and settings of the integrator.
#include "numlib/ode/ode.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "records/floating_point.h"

namespace numlib {
namespace {

double orDefault(double tolerance, double fallback) {
    return tolerance < 0 ? fallback : tolerance;
}

std::vector<double> orDefault(std::vector<double> tolerances, double fallback) {
    for (double& tolerance : tolerances) tolerance = orDefault(tolerance, fallback);
    return tolerances;
}

}  // namespace

void OrvOdeDouble::InitializeOde(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                 const MethodTables& method) {
    if (system_) Deinitialize();
    system_ = std::move(system);
    factorizationType_ = 0;
    method_ = method;
    orderLimit_ = method.maxOrder;
    allocate(y0.Size());
    start(y0, t0);
}

void OrvOdeDouble::RestartOde(const OrvVectorDouble& y0, double t0) {
    if (y0.Size() != numVariables()) {
        fail(classText, reason::dimensionCheck, kind::function, "RestartOde");
    }
    RescaleTollerance();
    start(y0, t0);
}

void OrvOdeDouble::Deinitialize() {
    state_ = OdeState::deinitialized;
    system_ = nullptr;
    plan_ = {};
    RescaleTollerance();
    allocate(0);
    stepOutput_.close();
}

void OrvOdeDouble::allocate(int n) {
    for (OrvVectorDouble* v : {&y0_, &y_, &f_, &weights_, &correction_, &delta_, &yWork_}) {
        ChangeDimensions(n, v);
    }
    nordsieck_.reset(n, orderLimit_);
    nordsieckPredicted_.reset(n, orderLimit_);
}

void OrvOdeDouble::start(const OrvVectorDouble& y0, double t0) {
    if (y0.Size() == 0) OrvFatalError("\n%s numVariables = 0", classText);
    y0_ = y0;
    plan_ = {.t0 = t0};
    step_ = {.t = t0, .tOld = t0, .tDerivativeRefresh = t0};
    statistics_ = {};
    bounds_ = {};
    stepOutput_.close();
    resetMethod();

    if (records::isFiniteByBits(t0)) {
        const double before = clock_();
        evaluateSystem(y0_, t0, f_);
        costs_ = {.systemTime = clock_() - before};
    } else {
        // The system never sees such a time: the first output call refuses it.
        f_ = 0.0;
        costs_ = {};
    }
    state_ = OdeState::ready;
}

void OrvOdeDouble::evaluateSystem(OrvVectorDouble& y, double t, OrvVectorDouble& f) {
    ++statistics_.numSystemEvaluations;
    system_(y, t, f);
    if (y.Size() != y_.Size() || f.Size() != y_.Size()) {
        fail(classText, reason::dimensionCheck, kind::function, "system");
    }
}

std::vector<double> OrvOdeDouble::perVariable(const OrvVectorDouble& values,
                                              const char* label) const {
    if (values.Size() != numVariables()) {
        fail(classText, reason::dimensionCheck, kind::constructor, label);
    }
    return {values.elements().begin(), values.elements().end()};
}

OrvVectorDouble OrvOdeDouble::expanded(const Tolerance& tolerance) const {
    OrvVectorDouble values(numVariables());
    for (int i = 0; i < values.Size(); ++i) values.elements()[i] = tolerance[i];
    return values;
}

void OrvOdeDouble::SetTollAbs(double tolerance) {
    tolerances_.absolute = {orDefault(tolerance, defaultTollAbs)};
}

void OrvOdeDouble::SetTollAbs(const OrvVectorDouble& tolerances) {
    tolerances_.absolute.each = orDefault(perVariable(tolerances, "SetTollAbs"), defaultTollAbs);
}

void OrvOdeDouble::SetTollRel(double tolerance) {
    tolerances_.relative = {orDefault(tolerance, tolRelDefault)};
}

void OrvOdeDouble::SetTollRel(const OrvVectorDouble& tolerances) {
    tolerances_.relative.each = orDefault(perVariable(tolerances, "SetTollRel"), tolRelDefault);
}

void OrvOdeDouble::SetMinimumConstraints(const OrvVectorDouble& yMin) {
    bounds_.lower = perVariable(yMin, "SetMinimumConstraints");
}

void OrvOdeDouble::SetMaximumConstraints(const OrvVectorDouble& yMax) {
    bounds_.upper = perVariable(yMax, "SetMaximumConstraints");
}

void OrvOdeDouble::SetH0(double h0) {
    if (state_ == OdeState::ready) plan_.h0 = h0;
}

void OrvOdeDouble::SetMaxOrder(int order) {
    method_.maxOrder = std::clamp(order, MethodTables::minOrder, orderLimit_);
}

void OrvOdeDouble::StepPrint(const std::string& fileName, const std::string& title) {
    OrvVectorInt all(numVariables());
    std::iota(all.elements().begin(), all.elements().end(), 1);
    StepPrint(fileName, all, title);
}

void OrvOdeDouble::StepPrint(const std::string& fileName, const OrvVectorInt& components,
                             const std::string& title) {
    const std::span<const int> listed = components.elements();
    if (!std::ranges::all_of(listed, [this](int i) { return y0_.holds(i); })) {
        fail(classText, reason::indexOutOfRange, kind::function, "StepPrint");
    }
    stepOutput_.toFile(fileName, {listed.begin(), listed.end()}, title);
    stepOutput_.write(y0_, step_.t);
}

}  // namespace numlib
