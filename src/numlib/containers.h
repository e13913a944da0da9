// The dense containers with their arithmetic, and the services they stand on, in one include.
#pragma once

#include "numlib/containers/character_string.h"
#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/int_matrix.h"
#include "numlib/containers/int_vector.h"
#include "numlib/containers/iteration_aids.h"
#include "numlib/containers/matrix_editing.h"
#include "numlib/containers/matrix_products.h"
#include "numlib/containers/matrix_vector_products.h"
#include "numlib/containers/ordering.h"
#include "numlib/containers/real_vector.h"
#include "numlib/containers/vector_array.h"
#include "numlib/core/constants.h"
#include "numlib/core/errors.h"
