// What differs between the cubic curves of doubles and of floats: texts and constants.
#pragma once

namespace numlib {

template <class T>
struct CubicTraits;

template <>
struct CubicTraits<double> {
    static constexpr const char* classText = "OrvCubicDouble class\n";
    static constexpr const char* derivativeSizeFormat =
        "%sFirst derivative OrvVectorDouble != numPoints";
    /// The factor 1/6 of the linear coefficient of a spline.
    static constexpr double sixth = 0.16666666666666666;
    /// Whether the smooth curve of shape 1 is a parabola on its first and last interval.
    static constexpr bool parabolicEnds = true;
};

template <>
struct CubicTraits<float> {
    static constexpr const char* classText = "OrvCubic class\n";
    static constexpr const char* derivativeSizeFormat = "%sFirst derivative OrvVector != numPoints";
    static constexpr double sixth = 1.0F / 6.0F;
    static constexpr bool parabolicEnds = false;
};

}  // namespace numlib
