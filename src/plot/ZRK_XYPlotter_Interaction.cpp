#include "plot/ZRK_XYPlotter.h"

// Clicks on legend entries and point symbols are taken in by the controller; what they do is the
// plot window's interaction.
void ZRK_XYPlotter::legendEntryWasSelected(ChartLegend&, ChartScatterPlot&) {}

void ZRK_XYPlotter::plotSymbolWasSelectedAtRecordIndex(ChartScatterPlot&, std::size_t) {}
