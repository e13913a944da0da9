// Services, array kernels and scalar functions of the numerical library.
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "library_checks.h"
#include "numlib/core/array_kernels.h"
#include "numlib/core/constants.h"
#include "numlib/core/platform.h"
#include "numlib/core/scalar_functions.h"
#include "numlib/core/special_functions.h"

namespace numlib {
namespace {

using testing::HasSubstr;

TEST(Services, FatalErrorReachesStandardErrorAndThePrintFileAtAnyLength) {
    const std::string text = "100%s\n\n" + std::string(2000, 'x');
    testing::internal::CaptureStderr();
    EXPECT_EQ(printedBy([&] { OrvFatalError("%s", text.c_str()); }), "\nFatal Error!!\n" + text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in OrvMath Library: 100%s " + std::string(2000, 'x') + "\n");
    EXPECT_THROW(OrvFatalErrorUnspecified(), records::FatalError);
    EXPECT_EQ(fatalText([] { OrvOpenPrintFile("/no/such/folder"); }), "\nCan't open FILE\n");
}

TEST(Services, WarningsFollowTheMode) {
    const struct {
        signed char mode;
        std::string shown, written;
    } cases[] = {
        {-1, "", ""}, {0, "", "\nWarning!!\nw 7"}, {1, "Warning: w 7\n", "\nWarning!!\nw 7"}};
    for (const auto& [mode, shown, written] : cases) {
        orvWarningMode = mode;
        testing::internal::CaptureStderr();
        EXPECT_EQ(printedBy([] { OrvWarningMessage("w %d", 7); }), written);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), shown);
    }
}

TEST(Services, SilencingStopsOnlyTheConditionalPrints) {
    const auto printAll = [] {
        {
            const SilencedPrints silenced;
            EXPECT_EQ(OrvPrintIfEnabled("a"), 0);
            EXPECT_EQ(OrvPrintToFile("b%d", 12), 3);
        }
        OrvPrintIfEnabledAndPause("c");
        OrvPause();
    };
    EXPECT_EQ(printedBy(printAll), "b12c");
}

TEST(Services, FloatingPointModesChooseTheTraps) {
    const int usual = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    for (const auto& [mode, traps] :
         {std::pair{2, usual}, {7, usual}, {1, FE_DIVBYZERO | FE_OVERFLOW}, {0, 0}}) {
        OrvSetFloatingPointControl(mode);
        EXPECT_EQ(fegetexcept(), traps) << mode;
    }
}

TEST(ArrayKernels, ConstnessChoosesTheOperandThatIsOverwritten) {
    std::array a{5.0, 5.0};
    std::array b{1.0, 2.0};
    OrvArrayDifference(2, std::as_const(a).data(), b.data());
    EXPECT_THAT(b, testing::ElementsAre(4, 3));
    OrvArrayDifference(2, a.data(), std::as_const(b).data());
    OrvArraySum(2, a.data(), std::as_const(b).data());
    OrvArraySum(2, a.data());
    OrvArrayDivision(2, a.data(), 4.0);
    EXPECT_THAT(a, testing::ElementsAre(2.5, 2.5));
}

TEST(ArrayKernels, NormHoldsOverTheWholeRangeAndKeepsNaN) {
    for (const double scale : {0.0, 1e-300, 1e-200, 1e-160, 1.0, 1e160, 1e300}) {
        const std::array x{3 * scale, -4 * scale};
        EXPECT_DOUBLE_EQ(SqrtSumSqr(2, x.data()), 5 * scale);
    }
    const std::array withNaN{0.0, std::nan(""), 0.0};
    EXPECT_TRUE(std::isnan(SqrtSumSqr(3, withNaN.data())));
    EXPECT_EQ(fatalText([&] { SqrtSumSqr(0, withNaN.data()); }),
              "\nIndex out of range\n\nFunction: SqrtSumSqr");
}

TEST(ArrayKernels, SinglePrecisionAccumulatesInDoubleAndSaturates) {
    const std::array cancelling{1e8F, 1.0F, -1e8F};
    const std::array ones{1.0F, 1.0F, 1.0F};
    const std::array huge{3e38F, 3e38F, 3e38F};
    EXPECT_EQ(OrvArrayDot(3, cancelling.data(), ones.data()), 1.0);
    EXPECT_EQ(OrvArrayDot(3, huge.data(), ones.data()), largestFloat);
    EXPECT_EQ(SqrtSumSqr(3, huge.data()), largestFloat);
}

TEST(ArrayKernels, ClampingToFloatKeepsWhatFitsAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[][2] = {
        {1e39, largestFloat}, {-inf, -largestFloat}, {largestFloat, largestFloat},
        {-3.4e38, -3.4e38},   {-0.0, -0.0},          {1e-300, 1e-300}};
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(OrvClampToFloat(x)),
                  std::bit_cast<std::uint64_t>(expected))
            << x;
    }
    EXPECT_TRUE(std::isnan(OrvClampToFloat(-std::nan(""))));
    static_assert(OrvClampToFloat(-1e40) == -largestFloat);
}

TEST(ScalarFunctions, PowersDoNotOverflowOnTheWay) {
    OrvSetFloatingPointControl(2);
    for (const int n : {-1030, -2, 0, 1, 7, 30, 512, 1023}) {
        EXPECT_EQ(OrvPowInt(2, n), std::ldexp(1, n)) << n;
    }
    EXPECT_EQ(OrvPowInt(-1, std::numeric_limits<int>::min()), 1);
    EXPECT_EQ(OrvPowInt(0, 3), 0);
    OrvSetFloatingPointControl(0);
}

TEST(ScalarFunctions, ExtrapolationIsExactForARationalFunction) {
    std::array x{1.0, 0.5, 0.25};
    std::array<double, 3> y{};
    std::ranges::transform(x, y.begin(), [](double h) { return (2 + h) / (1 + 3 * h); });
    std::array<double, 3> t{};
    std::array<double, 2> d{};
    EXPECT_TRUE(BulSto0(3, x.data(), y.data(), t.data(), d.data()));
    EXPECT_NEAR(t[2], 2, 1e-13);
    EXPECT_EQ(d[1], t[2] - t[1]);

    x[1] = 0;
    EXPECT_FALSE(BulSto0(3, x.data(), y.data(), t.data(), d.data()));
    EXPECT_THAT(t, testing::Each(y[1]));
    EXPECT_THAT(d, testing::Each(0));
}

TEST(SpecialFunctions, AgreeWithClosedForms) {
    const std::pair<double, double> valueAndExact[] = {
        {OrvGamma(0.5), std::sqrt(orvPi)},
        {OrvLogFactorial(150), std::lgamma(151)},
        {OrvBeta(2, 3), 1.0 / 12},
        {OrvBinomial(20, 10), 184756},
        {OrvBinomial(4, 2, 0.5), 0.375},
        {OrvBinomial(4, 0, 0.0), 1},
        {OrvBinomial(4, 4, 1.0), 1},
        {OrvBinomial(4, 1, 0.0), 0},
        {OrvPoisson(2, 1, 3), 8 * std::exp(-2) / 6},
        {OrvPoisson(20, 10, 200), 0.028197727685921},
        {OrvIncompleteGammaP(1, 0.5), 1 - std::exp(-0.5)},
        {OrvIncompleteGammaQ(3, 9), 50.5 * std::exp(-9)},
        {OrvChiSquareP(2, 7), 1 - std::exp(-3.5)},
        {OrvChiSquareQ(2, 1), std::exp(-0.5)},
        {OrvErrorFunction(0), 0},
        {OrvErrorFunction(-0.7), std::erf(-0.7)},
        {OrvErrorFunctionComplement(3), std::erfc(3)},
        {OrvNormalQ(-1.96), 0.9750021048517795},
        {OrvIncompleteBeta(2, 3, 0.2), 0.1808},
        {OrvIncompleteBeta(0.5, 0.5, 0.75), 2.0 / 3},
        {OrvIncompleteBeta(2, 3, 1), 1},
        {OrvStudentT(1, std::sqrt(3)), 1.0 / 6},
        {OrvFDistributionQ(2, 4, 2), 0.25},
        {OrvFDistributionTwoTailed(2, 4, 2), 0.5},
        {OrvFDistributionTwoTailed(4, 2, 0.5), 0.5},
        {OrvStandardDeviationCorrection(2), std::sqrt(orvPi / 2)},
        {OrvCubeRoot(-8), -2},
    };
    for (const auto& [value, exact] : valueAndExact)
        EXPECT_NEAR(value, exact, 1e-6 * std::abs(exact));
}

TEST(SpecialFunctions, RefuseArgumentsOutsideTheirDomain) {
    expectFatal({
        {[] { OrvPowInt(0, 0); }, "\n\nError!!!\nOrvPowInt x^n with x == 0. and n <= 0"},
        {[] { OrvGamma(0); }, "OrvGamma requires positive argument"},
        {[] { OrvBinomial(3, 4); }, "OrvBinomial(n,k) requires k <= n"},
        {[] { OrvChiSquareQ(0, 1); }, "Invalid argument in OrvIncompleteGammaQ function"},
        {[] { OrvIncompleteBeta(1, 1, 2); }, "Bad x in function OrvIncompleteBeta"},
    });
    EXPECT_THAT(printedBy([] { EXPECT_EQ(OrvBinomial(4, 2, 1.5), 0); }), HasSubstr("p must be"));
    EXPECT_THAT(printedBy([] { EXPECT_EQ(OrvPoisson(2, 3, 1), 0); }), HasSubstr("t >= lambda"));
}

TEST(SpecialFunctions, UnconvergedSeriesWarnsAndGivesItsLastEstimate) {
    // A thousand terms reach one standard deviation below the mean of this distribution.
    const auto sumSeries = [] { EXPECT_NEAR(OrvIncompleteGammaP(1e6, 1e6), 0.3413, 1e-3); };
    EXPECT_THAT(printedBy(sumSeries), HasSubstr("ITMAX to small in function OrvGammaSerie"));
}

}  // namespace
}  // namespace numlib
