// Planted: the chart layer reads the recording format, which sits above it.
#include "recording/RecordingFormat.h"
