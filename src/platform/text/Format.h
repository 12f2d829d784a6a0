#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

// printf-style formats as the system writes them.
namespace Format {

// Fills `fmt` with `args` in order. %@ takes a text (a number is shown as text); %d %i take whole
// numbers, %u %x %X %o whole numbers shown unsigned (32 bits wide unless a length modifier l, ll,
// q, j, z or t is given); %f %F %e %E %g %G %a %A take numbers (whole ones too); flags "-+ #0",
// width and precision as in C (at most 1024 each), h hh l ll q j z t L accepted as length
// modifiers; %% is a percent sign. Numbers always use "." as the decimal point. Answers nullopt
// when the conversions do not match the arguments (count or kind) or the format is not understood
// (a "*" width, a positional argument, %s %c %p %n, a lone % at the end), so a bad format is never
// applied.
std::optional<QString> format(const QString& fmt, const QVariantList& args);

}  // namespace Format
