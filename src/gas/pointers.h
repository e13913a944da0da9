// The block that says where each table lies in the gas-phase work arrays.
#pragma once

namespace gas {

/// Counts, and positions from 1; a table that is not laid out has count and position 0. Tables
/// are stored by columns, one column per reaction or list entry. The members' order is fixed,
/// because CKSAVE writes them as they stand.
struct Pointers {
    // Counts and table dimensions.
    int RESERVED_1 = 0;
    int NUM_SPECIES = 0;
    int NUM_REACTIONS = 0;
    int MAX_SPECIES_PER_REACTION = 0;  ///< Reactants in slots 1 to 3, products in 4 to 6.
    int MAX_THIRD_BODIES = 0;          ///< Efficiencies per third-body reaction.
    int MXTP = 0;                      ///< Fit temperatures per species.
    int NCP = 0;                       ///< Coefficients of a heat-capacity polynomial.
    int NCP_PLUS_1 = 0;
    int COEFFS_PER_RANGE = 0;      ///< NCP + 2: with the constants of H and S.
    int COEFFS_PER_SPECIES = 0;    ///< (MXTP - 1) ranges of those.
    int NUM_ARRHENIUS_PARAMS = 0;  ///< A perturbation factor follows them in the table.
    int NUM_LT_PARAMS = 0;         ///< LT: Landau-Teller.
    int NUM_FALLOFF_PARAMS = 0;
    int NUM_LT_REACTIONS = 0;
    int NUM_FALLOFF_REACTIONS = 0;
    int NUM_REVPAR_REACTIONS = 0;  ///< With explicit reverse parameters.
    int NUM_THIRDBODY_REACTIONS = 0;
    int NUM_REVLT_REACTIONS = 0;  ///< With reverse Landau-Teller parameters.
    int NUM_WAVELENGTH_REACTIONS = 0;
    int NUM_EIMPACT_REACTIONS = 0;  ///< Electron impact.
    int NUM_LOGFIT_REACTIONS = 0;   ///< Polynomial in ln T inside an exponential.
    int NUM_LOGFIT_PARAMS = 0;
    int NUM_FIT1_REACTIONS = 0;
    int NUM_FIT1_PARAMS = 0;
    int NUM_EXCITATION_REACTIONS = 0;  ///< With an energy loss.
    int NUM_REALCOEF_REACTIONS = 0;    ///< With real stoichiometric coefficients.
    int NUM_ORDER_REACTIONS = 0;       ///< With changed orders.
    int MAX_ORDER_SPECIES = 0;

    // Positions in CCKWRK.
    int RESERVED_29 = 0;
    int OFF_SPECIES_NAMES = 0;
    int RESERVED_31 = 0;

    // Positions in ICKWRK.
    int RESERVED_32 = 0;
    int RESERVED_33 = 0;
    int OFF_FIT_TEMPERATURE_COUNT = 0;  ///< Per species.
    int OFF_STOICH_COEFFS = 0;          ///< Negative for a reactant, 0 in an empty slot.
    int OFF_STOICH_SPECIES = 0;
    int OFF_REACTION_SPECIES_COUNT = 0;  ///< Positive for a reversible reaction.
    int RESERVED_38 = 0;
    int OFF_LT_REACTIONS = 0;
    int OFF_REVLT_REACTIONS = 0;
    int OFF_REVPAR_REACTIONS = 0;
    int OFF_WAVELENGTH_REACTIONS = 0;
    int OFF_FALLOFF_REACTIONS = 0;
    int OFF_FALLOFF_TYPE = 0;     ///< 1 Lindemann, 2 SRI, 3 and 4 Troe.
    int OFF_FALLOFF_SPECIES = 0;  ///< The collider, 0 for the mixture.
    int OFF_THIRDBODY_REACTIONS = 0;
    int OFF_THIRDBODY_COUNT = 0;
    int OFF_THIRDBODY_SPECIES = 0;
    int OFF_EIMPACT_REACTIONS = 0;
    int OFF_EIMPACT_TDEP = 0;  ///< Which temperature the reaction uses.
    int OFF_LOGFIT_REACTIONS = 0;
    int OFF_FIT1_REACTIONS = 0;
    int OFF_EXCITATION_REACTIONS = 0;
    int OFF_REALCOEF_REACTIONS = 0;
    int OFF_ORDER_REACTIONS = 0;
    int OFF_ORDER_SPECIES = 0;  ///< Negative for a forward order.

    // Positions in RCKWRK.
    int RESERVED_57 = 0;
    int OFF_MOLECULAR_WEIGHTS = 0;  ///< g/mol.
    int OFF_FIT_TEMPERATURES = 0;   ///< K.
    int OFF_FIT_COEFFS = 0;         ///< Lowest range first.
    int OFF_ARRHENIUS = 0;          ///< A, exponent, activation temperature, factor.
    int OFF_REVPAR_PARAMS = 0;
    int OFF_LT_PARAMS = 0;
    int OFF_REVLT_PARAMS = 0;
    int OFF_FALLOFF_PARAMS = 0;
    int OFF_THIRDBODY_EFFS = 0;
    int OFF_WAVELENGTHS = 0;
    int OFF_LOGFIT_PARAMS = 0;
    int OFF_FIT1_PARAMS = 0;
    int OFF_EXCITATION_LOSS = 0;
    int OFF_GAS_CONSTANT = 0;      ///< erg/(mol K).
    int OFF_GAS_CONSTANT_CAL = 0;  ///< cal/(mol K).
    int OFF_STD_PRESSURE = 0;      ///< dyn/cm2.
    int OFF_KF_T = 0;              ///< Forward rate constants.
    int OFF_KR_T = 0;              ///< Reverse rate constants.
    int OFF_REALCOEFS = 0;
    int OFF_ORDERS = 0;
    int OFF_WORK_K1 = 0;  ///< K1 to K4: one real per species each.
    int OFF_WORK_K2 = 0;
    int OFF_WORK_K3 = 0;
    int OFF_WORK_K4 = 0;
    int OFF_WORK_I1 = 0;  ///< I1 to I4: one real per reaction each.
    int OFF_WORK_I2 = 0;
    int OFF_WORK_I3 = 0;
    int OFF_WORK_I4 = 0;
};

static_assert(sizeof(Pointers) == 85 * sizeof(int));

/// The layout given by the last CKINIT, which all work arrays in use must follow.
inline Pointers CKPTRS;

}  // namespace gas
