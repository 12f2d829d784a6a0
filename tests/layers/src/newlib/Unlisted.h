#pragma once

// Planted: a folder the layer table does not know.
#include "ext/Dates.h"
