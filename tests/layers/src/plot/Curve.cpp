// Planted: QCustomPlot, which no layer may use.
#include <qcustomplot.h>
