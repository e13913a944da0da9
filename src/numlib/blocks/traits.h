// What differs between the element types and kinds of the block classes: texts and formats.
#pragma once

#include <concepts>

#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"

namespace numlib {

/// The factorization of a matrix of dense blocks, by its diagonal factorization.
template <class Diagonal>
struct MatrixBlockTraits;

template <>
struct MatrixBlockTraits<FactoredGauss<double>> {
    /// Whether `Initialize` draws a new object number; `ChangeDimensions` always keeps it.
    static constexpr bool initializeRenumbers = false;
    static constexpr const char* classText = "OrvFactoredDoubleMatrixBlock class\n";
    static constexpr const char* caption = "\nOrvFactoredDoubleMatrixBlock No. %d";
    static constexpr const char* unfactoredWarning =
        "\nThe OrvFactoredMatrixBlock has to be factored\nbefore using ConditionNumber";
    static constexpr const char* blockName = "SubOrvMatrixDouble";
    static constexpr const char* blockCaption = "\n\nOrvMatrixDouble A[%d][%d]";
};

template <>
struct MatrixBlockTraits<FactoredLQ<double>> {
    static constexpr bool initializeRenumbers = false;
    static constexpr const char* classText = "OrvFactoredDoubleLQMatrixBlock class\n";
    static constexpr const char* caption = "\nOrvFactoredDoubleLQMatrixBlock No. %d";
    static constexpr const char* unfactoredWarning =
        MatrixBlockTraits<FactoredGauss<double>>::unfactoredWarning;
    static constexpr const char* blockName = "SubOrvMatrixDouble";
    static constexpr const char* blockCaption = "\n\nOrvMatrixDouble A[%d][%d]";
};

template <>
struct MatrixBlockTraits<FactoredGauss<float>> {
    static constexpr bool initializeRenumbers = true;
    static constexpr const char* classText = "OrvFactoredMatrixBlock class\n";
    static constexpr const char* caption = "\nOrvFactoredMatrixBlock No. %d";
    static constexpr const char* unfactoredWarning =
        MatrixBlockTraits<FactoredGauss<double>>::unfactoredWarning;
    static constexpr const char* blockName = "SubOrvMatrix";
    static constexpr const char* blockCaption = "\n\nOrvMatrix A[%d][%d]";
};

template <>
struct MatrixBlockTraits<FactoredLQ<float>> {
    static constexpr bool initializeRenumbers = true;
    static constexpr const char* classText = "OrvFactoredLQMatrixBlock class\n";
    static constexpr const char* caption = "\nOrvFactoredLQMatrixBlock No. %d";
    static constexpr const char* unfactoredWarning =
        "\nThe OrvFactoredLQMatrixBlock has to be factored\nbefore using ConditionNumber";
    static constexpr const char* blockName = "SubOrvMatrix";
    static constexpr const char* blockCaption = "\n\nOrvMatrix A[%d][%d]";
};

}  // namespace numlib

namespace numlib {

/// The matrices of diagonal blocks and of three block diagonals, and their Gauss factorizations.
template <class T>
struct BlockShapeTraits;

template <>
struct BlockShapeTraits<double> {
    static constexpr const char* diagonalBlockText = "OrvMatrixDoubleDiagonalBlock class\n";
    static constexpr const char* diagonalBlockName = "OrvMatrixDoubleDiagonalBlock";
    static constexpr const char* diagonalGaussText = "OrvFactoredDoubleDiagonalBlockGauss class\n";
    static constexpr const char* diagonalGaussName = "OrvFactoredDoubleDiagonalBlockGauss";
    static constexpr const char* diagonalGaussStructureName = "OrvFactoredDoubleDiagonalBlock";
    static constexpr const char* tridiagonalBlockText = "OrvMatrixDoubleTridiagonalBlock class\n";
    static constexpr const char* tridiagonalBlockName = "OrvMatrixDoubleTridiagonalBlock";
    static constexpr const char* tridiagonalGaussText =
        "OrvFactoredDoubleTridiagonalBlockGauss class\n";
    static constexpr const char* tridiagonalGaussName = "OrvFactoredDoubleTridiagonalBlock";
    static constexpr const char* tridiagonalGaussStructureName =
        "OrvFactoredDoubleTridiagonalBlockGauss";
};

}  // namespace numlib

namespace numlib {

/// The matrix of dense blocks.
template <class T>
struct BlockMatrixTraits;

template <>
struct BlockMatrixTraits<double> {
    static constexpr const char* classText = "OrvMatrixDoubleBlock class\n";
    static constexpr const char* blockName = "SubOrvMatrixDouble";
    static constexpr const char* blockCaption = "\n\nOrvMatrixDouble A[%d][%d]";
};

template <>
struct BlockMatrixTraits<float> {
    static constexpr const char* classText = "OrvMatrixBlock class\n";
    static constexpr const char* blockName = "SubOrvMatrix";
    static constexpr const char* blockCaption = "\n\nOrvMatrix A[%d][%d]";
};

}  // namespace numlib

namespace numlib {

/// The Gauss factorization of a system of four blocks.
template <class T>
struct FourBlocksTraits;

template <>
struct FourBlocksTraits<double> {
    static constexpr const char* classText = "OrvFactoredDoubleFourBlocksGauss class\n";
};

}  // namespace numlib
