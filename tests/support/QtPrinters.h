#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <ostream>

// How gtest shows Qt values in a failure: texts and data quoted with their control characters
// escaped (a null one apart from an empty one), dates in ISO 8601 with milliseconds and their
// offset, points and rectangles as their numbers. Every test program sees these through
// vorn_testmain (tests/CMakeLists.txt).
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& data, std::ostream* out);
void PrintTo(const QDateTime& date, std::ostream* out);
void PrintTo(const QPointF& point, std::ostream* out);
void PrintTo(const QRectF& rect, std::ostream* out);
