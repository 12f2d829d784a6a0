#pragma once

// Planted: the recording format reaches up into the chart layer.
#include "chart/ChartGraph.h"
#include "ext/Dates.h"
#include "platform/text/Format.h"
