// Planted: QCustomPlot outside the chart layer.
#include <qcustomplot.h>
