// Integration steps allocate no memory. To count, and to watch the largest block, this program has
// allocation functions of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "numlib/ode/bdf_dense.h"

#include "allocation_watch.h"

namespace {
long allocations = 0;
std::size_t largest = 0;
}  // namespace

std::size_t numlib::largestAllocationSince(bool reset) {
    const std::size_t found = largest;
    if (reset) largest = 0;
    return found;
}

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    largest = std::max(largest, size);
    return std::malloc(size);
}

void* operator new(std::size_t size) {
    if (void* block = operator new(size, std::nothrow)) return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

void operator delete[](void* block) noexcept {
    operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace numlib {
namespace {

TEST(Bdf, StepsAfterTheFirstAllocateNothing) {
    // The larger system is factorized by blocks, with products in the BLAS.
    for (const int n : {21, 150}) {
        OrvVectorDouble ones(n);
        ones = 1.0;
        OrvOdeBdfDenseDouble ode;
        ode.SetInitialConditions(ones, 0, [n](OrvVectorDouble& y, double, OrvVectorDouble& f) {
            const double mean = y.GetSumElements() / n;
            for (int i = 1; i <= n; ++i) f[i] = i * i * i * (0.5 * mean * mean - y[i]);
        });
        ode.SetMinimumConstraints(OrvVectorDouble(n));
        long afterFirstStep = 0;
        long afterLastStep = 0;
        ode.SetStepCallback([&](OrvVectorDouble&, double) {
            afterLastStep = allocations;
            if (ode.GetNumSteps() == 0) afterFirstStep = allocations;
        });
        ode(10);
        ASSERT_GT(ode.GetNumNumericalJacobians(), 1) << n;
        EXPECT_GT(afterFirstStep, 0) << n;
        EXPECT_EQ(afterLastStep, afterFirstStep) << n;
    }
}

}  // namespace
}  // namespace numlib
