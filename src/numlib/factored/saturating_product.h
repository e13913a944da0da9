// A product of many factors, such as a determinant, that neither overflows nor underflows on the
// way and saturates at the end.
#pragma once

#include <cmath>
#include <limits>

namespace numlib {

class SaturatingProduct {
public:
    explicit SaturatingProduct(double first = 1) { *this *= first; }

    SaturatingProduct& operator*=(double factor) {
        int exponent = 0;
        mantissa_ *= std::frexp(factor, &exponent);
        exponent_ += exponent;
        int renormalized = 0;
        mantissa_ = std::frexp(mantissa_, &renormalized);
        exponent_ += renormalized;
        return *this;
    }

    /// The product, limited to the finite range of T; 0 when it is below that range's smallest.
    template <class T>
    double value() const {
        if (mantissa_ == 0) return 0;
        constexpr int largest = std::numeric_limits<T>::max_exponent;
        if (exponent_ > largest)
            return std::copysign(double{std::numeric_limits<T>::max()}, mantissa_);
        if (exponent_ < std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits) {
            return 0;
        }
        const double product = std::ldexp(mantissa_, static_cast<int>(exponent_));
        return std::abs(product) > std::numeric_limits<T>::max()
                   ? std::copysign(double{std::numeric_limits<T>::max()}, mantissa_)
                   : product;
    }

private:
    double mantissa_ = 1;
    long long exponent_ = 0;
};

}  // namespace numlib
