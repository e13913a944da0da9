// The sparse Gauss factorization beside UMFPACK's, on a 2D Laplacian and on a random sparse
// matrix of about 10^5 unknowns, with the fill of each ordering.
#include <fmt/core.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness.h"
#include "numlib/sparse/sparse_gauss.h"

extern "C" {
#include <suitesparse/umfpack.h>
}

namespace {

using numlib::OrvFactoredDoubleSparseGauss;
using numlib::OrvMatrixDoubleSparse;
using numlib::OrvVectorDouble;

/// The 5-point Laplacian of a side x side grid, built row by row in ascending columns.
OrvMatrixDoubleSparse laplacian(int side) {
    const int n = side * side;
    OrvMatrixDoubleSparse A(n, n);
    for (int i = 1; i <= n; ++i) {
        const int x = (i - 1) % side;
        if (i > side) A(i, i - side) = -1;
        if (x > 0) A(i, i - 1) = -1;
        A(i, i) = 4;
        if (x < side - 1) A(i, i + 1) = -1;
        if (i + side <= n) A(i, i + side) = -1;
    }
    return A;
}

/// n rows of 5 elements: a dominant diagonal and 4 at random columns within `reach` of it.
OrvMatrixDoubleSparse randomMatrix(int n, int reach) {
    std::minstd_rand generator(2024);
    std::uniform_int_distribution<int> offset(-reach, reach);
    std::uniform_real_distribution<double> value(-1, 1);
    OrvMatrixDoubleSparse A(n, n);
    for (int i = 1; i <= n; ++i) {
        A(i, i) = 5;
        for (int k = 0; k < 4;) {
            const int j = i + offset(generator);
            if (j < 1 || j > n || A.Existing(i, j)) continue;
            A(i, j) = value(generator);
            ++k;
        }
    }
    return A;
}

/// The matrix of the named case.
const OrvMatrixDoubleSparse& caseMatrix(int which) {
    static const OrvMatrixDoubleSparse grid = laplacian(316);
    static const OrvMatrixDoubleSparse random = randomMatrix(100000, 50);
    return which == 0 ? grid : random;
}

/// Prints a figure of a case once, beside the table.
void reportOnce(const std::string& what, double value) {
    static std::vector<std::string> reported;
    if (std::ranges::find(reported, what) != reported.end()) return;
    reported.push_back(what);
    std::printf("  %s: %.4g\n", what.c_str(), value);
}

const char* caseName(int which) {
    return which == 0 ? "Laplacian 316 x 316" : "random, 5 per row";
}

/// Megabytes that `run` adds to the resident size of a forked copy of this process at its peak.
double megabytesUsedBy(const std::function<void()>& run) {
    const auto residentKilobytes = [](const char* key) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word) {
            if (word == key) {
                long kilobytes = 0;
                status >> kilobytes;
                return kilobytes;
            }
        }
        return 0L;
    };
    int channel[2];
    if (pipe(channel) != 0) return 0;
    const pid_t child = fork();
    if (child == 0) {
        // Memory that this process freed goes back to the system, and the peak starts afresh.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = residentKilobytes("VmRSS:");
        run();
        const long used = residentKilobytes("VmHWM:") - before;
        [[maybe_unused]] const auto written = write(channel[1], &used, sizeof used);
        _exit(0);
    }
    long used = 0;
    [[maybe_unused]] const auto read = ::read(channel[0], &used, sizeof used);
    close(channel[0]);
    close(channel[1]);
    waitpid(child, nullptr, 0);
    return static_cast<double>(used) * 1024 / 1e6;
}

/// The matrix in compressed columns, with 0-based indices, as UMFPACK takes it.
struct CompressedColumns {
    std::vector<int> start;
    std::vector<int> row;
    std::vector<double> value;
};

CompressedColumns compressedColumns(const OrvMatrixDoubleSparse& A) {
    CompressedColumns C;
    const int n = A.numColumns();
    C.start.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= A.numRows(); ++i) {
        for (auto* e = A.GetRowElements(i); e != nullptr; e = e->next) ++C.start[e->column];
    }
    for (int j = 1; j <= n; ++j) C.start[j] += C.start[j - 1];
    C.row.resize(C.start[n]);
    C.value.resize(C.start[n]);
    std::vector<int> next(C.start.begin(), C.start.end() - 1);
    for (int i = 1; i <= A.numRows(); ++i) {
        for (auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
            const int k = next[e->column - 1]++;
            C.row[k] = i - 1;
            C.value[k] = e->value;
        }
    }
    return C;
}

void sparseGauss(benchmark::State& state) {
    const OrvMatrixDoubleSparse& A = caseMatrix(static_cast<int>(state.range()));
    const int n = A.numRows();
    double residual = 0;
    std::int64_t factorElements = 0;
    for (auto _ : state) {
        OrvFactoredDoubleSparseGauss F(A);
        OrvVectorDouble x(n);
        x = 1.0;
        Solve(&F, &x);
        factorElements = F.countFactorElements();
        benchmark::DoNotOptimize(x.GetHandle());
        state.PauseTiming();
        OrvVectorDouble r = A * x;
        for (int i = 1; i <= n; ++i) residual = std::max(residual, std::abs(r[i] - 1));
        state.ResumeTiming();
    }
    state.counters["peak"] = megabytesUsedBy([&] {
        OrvFactoredDoubleSparseGauss F(A);
        OrvVectorDouble x(n);
        x = 1.0;
        Solve(&F, &x);
    });
    reportOnce(fmt::format("{}: sparse Gauss, elements of L + U", caseName(state.range())),
               static_cast<double>(factorElements));
    reportOnce(
        fmt::format("{}: sparse Gauss, largest residual of A x = 1", caseName(state.range())),
        residual);
    benchmarks::setTarget(state, {.reference = "umfpack/" + std::to_string(state.range()),
                                  .ratio = state.range() == 0 ? 10.0 : 0.0});
}

void umfpack(benchmark::State& state) {
    const OrvMatrixDoubleSparse& A = caseMatrix(static_cast<int>(state.range()));
    const CompressedColumns C = compressedColumns(A);
    const int n = A.numRows();
    std::vector<double> b(n, 1.0);
    std::vector<double> x(n);
    double control[UMFPACK_CONTROL];
    double info[UMFPACK_INFO];
    umfpack_di_defaults(control);
    int lowerElements = 0;
    int upperElements = 0;
    const auto solve = [&](bool count) {
        void* symbolic = nullptr;
        void* numeric = nullptr;
        umfpack_di_symbolic(n, n, C.start.data(), C.row.data(), C.value.data(), &symbolic, control,
                            info);
        umfpack_di_numeric(C.start.data(), C.row.data(), C.value.data(), symbolic, &numeric,
                           control, info);
        umfpack_di_solve(UMFPACK_A, C.start.data(), C.row.data(), C.value.data(), x.data(),
                         b.data(), numeric, control, info);
        if (count) {
            int rows = 0;
            int columns = 0;
            int diagonal = 0;
            umfpack_di_get_lunz(&lowerElements, &upperElements, &rows, &columns, &diagonal,
                                numeric);
        }
        umfpack_di_free_symbolic(&symbolic);
        umfpack_di_free_numeric(&numeric);
    };
    for (auto _ : state) solve(false);
    solve(true);
    state.counters["peak"] = megabytesUsedBy([&] { solve(false); });
    // L's unit diagonal is not counted, as the sparse Gauss keeps none.
    reportOnce(fmt::format("{}: UMFPACK, elements of L + U", caseName(state.range())),
               lowerElements + upperElements - n);
}

/// The symbolic fill (L + U without pivoting) of the natural order and of each ordering.
void orderingFill(benchmark::State& state) {
    const OrvMatrixDoubleSparse& A = caseMatrix(static_cast<int>(state.range()));
    numlib::OrvVectorInt rows;
    numlib::OrvVectorInt columns;
    OrvMatrixDoubleSparse ordered;
    const std::string name = caseName(state.range());
    for (auto _ : state) {
        reportOnce(name + ": elements of A", A.CountElements());
        reportOnce(name + ": symbolic L + U in the given order",
                   static_cast<double>(A.GaussFillingUp()));
        A.CopyToOrderedOrvMatrixDoubleSparse(&ordered, &rows, &columns);
        reportOnce(name + ": symbolic L + U after OrderingGauss",
                   static_cast<double>(ordered.GaussFillingUp()));
        A.CopyToDiagonalOrderedOrvMatrixDoubleSparse(&ordered, &rows, &columns);
        reportOnce(name + ": symbolic L + U after OrderingGaussDiagonal",
                   static_cast<double>(ordered.GaussFillingUp()));
    }
}

// Each case takes seconds: a few single runs give its best time.
BENCHMARK(umfpack)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(3);
BENCHMARK(sparseGauss)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1);
BENCHMARK(orderingFill)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1);

}  // namespace
