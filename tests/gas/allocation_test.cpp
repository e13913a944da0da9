// The rate routines allocate nothing: every scratch area is in the work arrays or on the stack.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gas/properties.h"
#include "gas/rate_core.h"
#include "gas/reaction_rates.h"
#include "small_mechanism.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of this test program. The compiler cannot see that the two below
// belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}

namespace {

namespace mech = small_mechanism;

TEST(RateEvaluations, AllocateNothing) {
    gas::WorkArrays work = mech::workArrays();
    std::vector<double> Y(mech::KK), WDOT(mech::KK), CDOT(mech::KK), TAU(mech::KK), Q(mech::II),
        Kc(mech::II);
    gas::CKXTY(mech::X, work, Y);
    const long before = allocations;
    for (int call = 0; call < 10; ++call) {
        gas::CKWYP(mech::P, mech::T, Y, work, WDOT);
        gas::CKQYP(mech::P, mech::T, Y, work, Q);
        gas::CKCTYP(mech::P, mech::T, Y, work, CDOT, TAU);
        gas::CKEQYP(mech::P, mech::T, Y, work, Kc);
    }
    EXPECT_EQ(allocations - before, 0);
}

}  // namespace
