#pragma once
// Kept for the callers that include the expansion by its old name.
#include "command/Variables.h"
