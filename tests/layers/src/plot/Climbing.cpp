// Planted: a path that names the chart layer and climbs out of it into the application.
#include "chart/../app/VORNAppDelegate.h"
// Within the layers once the paths are normalised: the chart layer by way of another folder, and
// ext relative to this file's folder.
#include "app/../chart/ChartGraph.h"
#include "../ext/Dates.h"
