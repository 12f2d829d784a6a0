#pragma once

// Planted: the chart layer reaches up into the application.
#include "app/VORNAppDelegate.h"
#include "chart/ChartGraph.h"
#include "ext/Dates.h"
