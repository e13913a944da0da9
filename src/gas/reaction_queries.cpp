// Queries of the reaction tables.
#include "gas/reaction_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "gas/constants.h"
#include "gas/reaction_tables.h"
#include "records/fatal_error.h"

namespace gas {
namespace {

/// No temperature number is read here.
constexpr int anyTemperatures = std::numeric_limits<int>::max();

ReactionTables checkedTables(const WorkArrays& work) {
    ReactionTables t = reactionTablesOf(work);
    checkReactionTables(t, anyTemperatures);
    return t;
}

/// A matrix of `rows` rows and `columns` columns, stored with leading dimension LD.
template <typename Value>
void requireMatrix(std::span<Value> matrix, int LD, int rows, int columns, const char* what) {
    if (LD < rows) {
        throw records::FatalError(std::string(what) + ": a leading dimension of " +
                                  std::to_string(LD) + " for " + std::to_string(rows) + " rows");
    }
    const long long needed = columns == 0 ? 0 : static_cast<long long>(columns - 1) * LD + rows;
    requireLength(std::span<const Value>(matrix), static_cast<int>(needed), what);
}

/// Element (row, column), both from 1.
template <typename Value>
Value& element(std::span<Value> matrix, int LD, int row, int column) {
    return matrix[static_cast<std::size_t>(column - 1) * LD + row - 1];
}

/// Zeros in rows 1 to `rows` of the first `columns` columns.
template <typename Value>
void clear(std::span<Value> matrix, int LD, int rows, int columns) {
    for (int column = 1; column <= columns; ++column) {
        for (int row = 1; row <= rows; ++row) element(matrix, LD, row, column) = Value{};
    }
}

/// Adds the integer coefficients of slots [first, last) of every reaction, slot by slot.
void addCoefficients(const ReactionTables& t, int first, int last, int LD, std::span<int> NU) {
    for (int n = first; n < last; ++n) {
        for (int i = 0; i < t.II; ++i) {
            const std::size_t slot = static_cast<std::size_t>(i) * t.NSLOT + n;
            if (t.KSLOT[slot] != 0) element(NU, LD, t.KSLOT[slot], i + 1) += t.ICOEF[slot];
        }
    }
}

/// Column `n` of the per-entry table `table` with `rows` rows, from 0.
template <typename Value>
std::span<const Value> column(std::span<const Value> table, int rows, std::size_t n) {
    return table.subspan(n * rows, rows);
}

}  // namespace

void CKNU(int LD, const WorkArrays& work, std::span<int> NU) {
    const ReactionTables t = reactionTablesOf(work);
    checkStoichiometry(t);
    requireMatrix(NU, LD, t.KK, t.II, "CKNU");
    clear(NU, LD, t.KK, t.II);
    addCoefficients(t, 0, t.NSLOT, LD, NU);
}

void CKNUF(int LD, const WorkArrays& work, std::span<int> NUF) {
    const ReactionTables t = reactionTablesOf(work);
    checkStoichiometry(t);
    requireMatrix(NUF, LD, t.KK, t.II, "CKNUF");
    clear(NUF, LD, t.KK, t.II);
    // The reactants are the first half of the slots: 1 to 3 of six.
    addCoefficients(t, 0, t.NSLOT / 2, LD, NUF);
}

void CKIRNU(int CAP, int LD, const WorkArrays& work, int& NIRNU, std::span<int> IRNU,
            std::span<int> NSRNU, std::span<int> KRNU, std::span<double> RNU) {
    const ReactionTables t = checkedTables(work);
    const int NRC = static_cast<int>(t.IRC.size());
    NIRNU = NRC;
    CAP = std::max(CAP, 0);
    LD = std::max(LD, 0);
    requireLength(IRNU, CAP, "CKIRNU");
    requireLength(NSRNU, CAP, "CKIRNU");
    requireMatrix(KRNU, LD, LD, CAP, "CKIRNU");
    requireMatrix(RNU, LD, LD, CAP, "CKIRNU");
    std::fill_n(IRNU.begin(), CAP, 0);
    std::fill_n(NSRNU.begin(), CAP, 0);
    clear(KRNU, LD, LD, CAP);
    clear(RNU, LD, LD, CAP);
    if (LD < t.NSLOT || NRC <= 0 || CAP < NRC) return;
    for (int N = 1; N <= NRC; ++N) {
        const int I = t.IRC[N - 1];
        IRNU[N - 1] = I;
        int& count = NSRNU[N - 1];
        for (int L = 1; L <= t.NSLOT; ++L) {
            const int K = t.KSLOT[static_cast<std::size_t>(I - 1) * t.NSLOT + L - 1];
            if (K == 0) continue;
            ++count;
            element(KRNU, LD, count, N) = K;
            element(RNU, LD, count, N) = column(t.RCOEF, t.NSLOT, N - 1)[L - 1];
        }
    }
}

void CKIORD(int CAP, int LD, const WorkArrays& work, int& NFORD, std::span<int> IFORD,
            std::span<double> FORD, int& NRORD, std::span<int> IRORD, std::span<double> RORD) {
    const ReactionTables t = checkedTables(work);
    NFORD = 0;
    NRORD = 0;
    CAP = std::max(CAP, 0);
    LD = std::max(LD, 0);
    for (const std::span<int> list : {IFORD, IRORD}) requireLength(list, CAP, "CKIORD");
    for (const std::span<double> matrix : {FORD, RORD}) {
        requireMatrix(matrix, LD, LD, CAP, "CKIORD");
        clear(matrix, LD, LD, CAP);
    }
    std::fill_n(IFORD.begin(), CAP, 0);
    std::fill_n(IRORD.begin(), CAP, 0);
    const int NORD = static_cast<int>(t.IORDR.size());
    if (LD < t.KK || CAP <= 0 || CAP < NORD) return;
    for (int N = 1; N <= NORD; ++N) {
        const std::span<const int> species = column(t.KORDR, t.LORD, N - 1);
        const std::span<const double> orders = column(t.ORDR, t.LORD, N - 1);
        const auto add = [&](int sign, int& count, std::span<int> reactions,
                             std::span<double> matrix) {
            if (std::ranges::none_of(species, [&](int k) { return k * sign > 0; })) return;
            ++count;
            reactions[count - 1] = t.IORDR[N - 1];
            for (int L = 0; L < t.LORD; ++L) {
                if (species[L] * sign > 0)
                    element(matrix, LD, species[L] * sign, count) = orders[L];
            }
        };
        add(-1, NFORD, IFORD, FORD);
        add(1, NRORD, IRORD, RORD);
    }
}

void CKITR(const WorkArrays& work, std::span<int> ITHB, std::span<int> IREV) {
    const ReactionTables t = checkedTables(work);
    requireLength(ITHB, t.II, "CKITR");
    requireLength(IREV, t.II, "CKITR");
    for (int i = 0; i < t.II; ++i) {
        IREV[i] = t.IFREV[i];
        ITHB[i] = -1;
    }
    for (std::size_t n = 0; n < t.ITB.size(); ++n) ITHB[t.ITB[n] - 1] = t.NTBSP[n];
}

void CKIEIM(const WorkArrays& work, std::span<int> IEIM) {
    const ReactionTables t = checkedTables(work);
    requireLength(IEIM, t.II, "CKIEIM");
    std::fill_n(IEIM.begin(), t.II, -1);
    for (std::size_t n = 0; n < t.IOTR.size(); ++n) IEIM[t.IOTR[n] - 1] = t.KOTR[n];
}

void CKIEXC(const WorkArrays& work, std::span<int> IEXC, std::span<double> EEXC) {
    const ReactionTables t = checkedTables(work);
    requireLength(IEXC, t.II, "CKIEXC");
    requireLength(EEXC, t.II, "CKIEXC");
    for (int i = 0; i < t.II; ++i) {
        IEXC[i] = -1;
        EEXC[i] = 0.0;
    }
    for (std::size_t n = 0; n < t.IEXC.size(); ++n) {
        IEXC[t.IEXC[n] - 1] = 1;
        EEXC[t.IEXC[n] - 1] = t.PEXC[n];
    }
}

void CKFAL(int LD, const WorkArrays& work, std::span<int> IFOP, std::span<int> KFOP,
           std::span<double> FPAL) {
    const ReactionTables t = checkedTables(work);
    requireLength(IFOP, t.II, "CKFAL");
    requireLength(KFOP, t.II, "CKFAL");
    const int rows = std::max(t.LFO, 0);
    requireMatrix(FPAL, LD, rows, t.II, "CKFAL");
    std::fill_n(IFOP.begin(), t.II, 0);
    std::fill_n(KFOP.begin(), t.II, 0);
    clear(FPAL, LD, rows, t.II);
    for (std::size_t n = 0; n < t.IFO.size(); ++n) {
        const int I = t.IFO[n];
        const int form = t.IFOFRM[n];
        IFOP[I - 1] = form;
        KFOP[I - 1] = t.KFOCOL[n];
        const int copied = form == 1 ? 3 : form == 2 ? 8 : form == 3 ? 6 : form == 4 ? 7 : 0;
        const std::span<const double> parameters = column(t.FOPAR, t.LFO, n);
        for (int row = 1; row <= copied; ++row) element(FPAL, LD, row, I) = parameters[row - 1];
    }
}

void CKTHB(int LD, const WorkArrays& work, std::span<double> AKI) {
    const ReactionTables t = checkedTables(work);
    requireMatrix(AKI, LD, t.KK, t.II, "CKTHB");
    for (int I = 1; I <= t.II; ++I) {
        for (int K = 1; K <= t.KK; ++K) element(AKI, LD, K, I) = 1.0;
    }
    for (std::size_t n = 0; n < t.ITB.size(); ++n) {
        const std::span<const int> species = column(t.KTBSP, t.LTB, n);
        const std::span<const double> efficiencies = column(t.TBEFF, t.LTB, n);
        for (int L = 0; L < t.NTBSP[n]; ++L)
            element(AKI, LD, species[L], t.ITB[n]) = efficiencies[L];
    }
}

double CKHRX(int I, std::span<const double> H, const WorkArrays& work) {
    const ReactionTables t = checkedTables(work);
    if (I < 1 || I > t.II) {
        throw records::FatalError("CKHRX: there is no reaction " + std::to_string(I));
    }
    requireLength(H, t.KK, "CKHRX");
    const std::size_t first = static_cast<std::size_t>(I - 1) * t.NSLOT;
    double sum = 0;
    for (int N = 0; N < t.NSLOT; ++N) {
        const int K = t.KSLOT[first + N];
        const int coefficient = t.ICOEF[first + N];
        if (K != 0 && coefficient != 0) sum += coefficient * H[K - 1];
    }
    for (std::size_t L = 0; L < t.IRC.size(); ++L) {
        if (t.IRC[L] != I) continue;
        const std::span<const double> real = column(t.RCOEF, t.NSLOT, L);
        for (int N = 0; N < t.NSLOT; ++N) {
            const int K = t.KSLOT[first + N];
            if (K != 0 && std::abs(real[N]) > CKMACH.THRESHOLD_VALUE) sum += real[N] * H[K - 1];
        }
    }
    return sum;
}

void CKCONT(int K, std::span<const double> Q, const WorkArrays& work, std::span<double> CIK) {
    const ReactionTables t = checkedTables(work);
    if (K < 1 || K > t.KK) {
        throw records::FatalError("CKCONT: there is no species " + std::to_string(K));
    }
    requireLength(Q, t.II, "CKCONT");
    requireLength(CIK, t.II, "CKCONT");
    std::fill_n(CIK.begin(), t.II, 0.0);
    for (int N = 0; N < t.NSLOT; ++N) {
        for (int i = 0; i < t.II; ++i) {
            const std::size_t slot = static_cast<std::size_t>(i) * t.NSLOT + N;
            if (t.KSLOT[slot] == K) CIK[i] += t.ICOEF[slot] * Q[i];
        }
    }
    for (std::size_t L = 0; L < t.IRC.size(); ++L) {
        const int i = t.IRC[L] - 1;
        const std::span<const double> real = column(t.RCOEF, t.NSLOT, L);
        for (int N = 0; N < t.NSLOT; ++N) {
            if (t.KSLOT[static_cast<std::size_t>(i) * t.NSLOT + N] == K) CIK[i] += real[N] * Q[i];
        }
    }
}

}  // namespace gas
