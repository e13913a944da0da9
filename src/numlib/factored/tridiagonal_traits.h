// What differs between the element types of the tridiagonal factorizations: texts and formats.
#pragma once

namespace numlib {

template <class T>
struct TridiagonalTraits;

template <>
struct TridiagonalTraits<double> {
    /// Both classes report under this one text.
    static constexpr const char* classText = "class OrvFactoredDoubleTridiagonalWithoutPivoting\n";
    static constexpr const char* name = "OrvFactoredDoubleTridiagonal";
    static constexpr const char* firstRowFormat = "\n                        %22.14e %22.14e";
    static constexpr const char* middleRowFormat = "\n %22.14e %22.14e %22.14e";
    static constexpr const char* lastRowFormat = "\n %22.14e %22.14e";
};

template <>
struct TridiagonalTraits<float> {
    static constexpr const char* classText = "class OrvFactoredTridiagonal\n";
    static constexpr const char* name = "OrvFactoredTridiagonal";
    static constexpr const char* firstRowFormat = "\n                 %.8e %.8e";
    static constexpr const char* middleRowFormat = "\n %.8e %.8e %.8e";
    static constexpr const char* lastRowFormat = "\n %.8e %.8e";
};

}  // namespace numlib
