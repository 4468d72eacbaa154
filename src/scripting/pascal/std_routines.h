#pragma once
// The standard routines every script sees: strings, numbers, dates, exceptions.
#include "compiler.h"

namespace zvpascal {

const std::vector<NativeRoutine> &standardRoutines();

} // namespace zvpascal
