// The input checks, in the order in which they report, and the defaults.
#include "ode/inputs.h"

#include <algorithm>

namespace ode {
namespace {

using enum Message;

Method methodOf(int MF) {
    return static_cast<Method>(MF / 10);
}

Iteration iterationOf(int MF) {
    return static_cast<Iteration>(MF % 10);
}

double toleranceOf(const std::vector<double>& tolerances, int i) {
    return tolerances[tolerances.size() == 1 ? 0 : i];
}

// ITOL 1 to 4 name the four pairs of scalar and array; a length that is neither shows as 0.
bool checkToleranceLengths(const Inputs& inputs, int NEQ, const Messages& messages) {
    const auto fits = [NEQ](Values values) {
        return values.size() == 1 || std::ssize(values) >= NEQ;
    };
    return messages.require(fits(inputs.RTOL) && fits(inputs.ATOL), illegalITOL, {0});
}

bool checkMethod(const Inputs& inputs, const InputContext& context, const Messages& messages) {
    const int NEQ = context.NEQ;
    const Method method = methodOf(context.MF);
    const Iteration kind = iterationOf(context.MF);
    const bool needsJACFUNC = kind == Iteration::fullGiven || kind == Iteration::bandGiven;
    const bool legal = (method == Method::adams || method == Method::bdf) &&
                       kind <= Iteration::bandByDifferences &&
                       (context.hasJACFUNC || !needsJACFUNC);
    if (!messages.require(legal, illegalMF, {context.MF})) return false;
    return !isBanded(kind) ||
           (messages.require(inputs.ML >= 0 && inputs.ML < NEQ, illegalML, {inputs.ML, NEQ}) &&
            messages.require(inputs.MU >= 0 && inputs.MU < NEQ, illegalMU, {inputs.MU, NEQ}));
}

bool checkFirstStep(double H0, const InputContext& context, const Messages& messages) {
    if (!context.starting || H0 == 0 || (H0 > 0) == (context.TOUT > context.T)) return true;
    messages.write(outputBehindStart, {}, {context.TOUT, context.T});
    messages.write(directionOfH0, {}, {H0});
    return false;
}

bool checkOptionalInputs(const Inputs& inputs, const InputContext& context,
                         const Messages& messages) {
    return messages.require(inputs.MAXORD >= 0, negativeMAXORD, {inputs.MAXORD}) &&
           messages.require(inputs.MXSTEP >= 0, negativeMXSTEP, {inputs.MXSTEP}) &&
           messages.require(inputs.MXHNIL >= 0, negativeMXHNIL, {inputs.MXHNIL}) &&
           checkFirstStep(inputs.H0, context, messages) &&
           messages.require(inputs.HMAX >= 0, negativeHMAX, {}, {inputs.HMAX}) &&
           messages.require(inputs.HMIN >= 0, negativeHMIN, {}, {inputs.HMIN});
}

bool checkToleranceSigns(const Inputs& inputs, int NEQ, const Messages& messages) {
    for (int i = 0; i < NEQ; ++i) {
        const double relative = toleranceOf(inputs.RTOL, i);
        const double absolute = toleranceOf(inputs.ATOL, i);
        if (!messages.require(relative >= 0, negativeRTOL, {i + 1}, {relative}) ||
            !messages.require(absolute >= 0, negativeATOL, {i + 1}, {absolute})) {
            return false;
        }
    }
    return true;
}

void applySettings(const Inputs& inputs, const InputContext& context, SharedState& state) {
    const auto orDefault = [](int value, int fallback) { return value == 0 ? fallback : value; };
    state.NEQN = context.NEQ;
    state.METHOD = methodOf(context.MF);
    state.ITERKIND = iterationOf(context.MF);
    const int highest = state.METHOD == Method::adams ? highestAdamsOrder : highestBdfOrder;
    state.MAXORD = std::min(orDefault(inputs.MAXORD, highest), highest);
    state.MXSTEP = orDefault(inputs.MXSTEP, 500);
    state.MXHNIL = orDefault(inputs.MXHNIL, 10);
    state.HMAXINV = inputs.HMAX > 0 ? 1 / inputs.HMAX : 0;
    state.HMIN = inputs.HMIN;
}

void sizeVectors(const Inputs& inputs, const SharedState& state, Workspace& work) {
    work.HIST.reshape(state.NEQN, state.NCOEFMAX());
    for (std::vector<double>* vector :
         {&work.RTOL, &work.ATOL, &work.EWT, &work.YVEC, &work.FSAVE, &work.CORR, &work.lastCORR}) {
        vector->resize(state.NEQN);
    }
    takeTolerances(inputs, work);
}

}  // namespace

bool checkInputs(const Inputs& inputs, const InputContext& context, const Messages& messages) {
    return checkToleranceLengths(inputs, context.NEQ, messages) &&
           checkMethod(inputs, context, messages) &&
           checkOptionalInputs(inputs, context, messages) &&
           checkToleranceSigns(inputs, context.NEQ, messages);
}

bool checkTolerances(const Inputs& inputs, int NEQ, const Messages& messages) {
    return checkToleranceLengths(inputs, NEQ, messages) &&
           checkToleranceSigns(inputs, NEQ, messages);
}

void takeTolerances(const Inputs& inputs, Workspace& work) {
    for (int i = 0; i < std::ssize(work.RTOL); ++i) {
        work.RTOL[i] = toleranceOf(inputs.RTOL, i);
        work.ATOL[i] = toleranceOf(inputs.ATOL, i);
    }
}

WorkLengths workLengths(const SharedState& state, const Workspace& work, int reservedIntegers) {
    const IterationMatrix::Shape& shape = work.ITMAT.shape();
    const int n = state.NEQN;
    const int savedCopies = shape.savesJacobian ? 1 : 0;
    const int bandRows = shape.ML + shape.MU + 1;
    int matrix = 0;
    switch (state.ITERKIND) {
        case Iteration::functional: break;
        case Iteration::fullGiven:
        case Iteration::fullByDifferences: matrix = 2 + (1 + savedCopies) * n * n; break;
        case Iteration::diagonal: matrix = 2 + n; break;
        case Iteration::bandGiven:
        case Iteration::bandByDifferences:
            matrix = 2 + (bandRows + shape.ML) * n + savedCopies * bandRows * n;
            break;
    }
    const bool pivots =
        state.ITERKIND != Iteration::functional && state.ITERKIND != Iteration::diagonal;
    return {.LENRW = 20 + work.HIST.HISTROWS() * state.NCOEFMAX() + matrix + 3 * n,
            .LENIW = reservedIntegers + (pivots ? n : 0)};
}

void applyInputs(const Inputs& inputs, const InputContext& context, bool savesJacobian,
                 SharedState& state, Workspace& work) {
    const SharedState before = state;
    applySettings(inputs, context, state);
    sizeVectors(inputs, state, work);

    const bool banded = isBanded(state.ITERKIND);
    const IterationMatrix::Shape shape{.kind = state.ITERKIND,
                                       .n = state.NEQN,
                                       .ML = banded ? inputs.ML : 0,
                                       .MU = banded ? inputs.MU : 0,
                                       .savesJacobian = savesJacobian};
    if (shape != work.ITMAT.shape() || state.METHOD != before.METHOD ||
        state.MAXORD != before.MAXORD) {
        work.ITMAT = IterationMatrix(shape);
    }
}

}  // namespace ode
