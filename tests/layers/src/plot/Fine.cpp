// Within the layers: a layer below, a generated interface, a header beside it, Qt, the system.
#include "chart/ChartGraph.h"
#include "recording/RecordingFormat.h"
#include "platform/window/Window.h"
#include "ui_ZRKTempPlotter.h"
#include "Fine.h"
#include <QString>
#include <unicode/locid.h>
