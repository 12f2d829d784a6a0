#include "app/VORNAppDelegate.h"

// The plot windows arrive with their own component; until then these commands do nothing.

void VORNAppDelegate::PlotCurrentFile(QObject*) {}

void VORNAppDelegate::PlotPreviousFile(QObject*) {}

void VORNAppDelegate::CloseWindow(QObject*) {}

void VORNAppDelegate::exportPlotToPNG(QObject*) {}
