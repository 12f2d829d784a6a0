#pragma once

#include <QColor>
#include <QString>

#include <optional>

class VORNData;
class VORNPrefs;

// What the main and the mini window show of a reading, as values: the text and the colours of
// every value field, named after the controller's outlets. No window is involved; the controller
// puts the values into its fields.
class ReadingDisplay {
 public:
  // The normal, background and out-of-range colours.
  struct Palette {
    QColor normal;
    QColor background;
    QColor outOfRange;
    bool operator==(const Palette&) const = default;
  };

  struct Texts {
    // Main window: the five values in both units, and the date in the display pattern (none
    // without preferences: the field keeps its text).
    QString tempc, tempf, rh, dpc, dpf;
    std::optional<QString> date;
    // Mini window, in the display unit: values and their unit labels.
    QString temp, temp_s, dpt, dpt_s, rhm;
    bool operator==(const Texts&) const = default;
  };

  struct Colours {
    // Text colours; none: the field keeps its own.
    std::optional<QColor> tempc, tempf, rh, dpc, dpf, date, temp, dpt, rhm;
    // The background of the six main-window fields; the mini window's keep theirs.
    QColor background;
    bool operator==(const Colours&) const = default;
  };

  // Green on dark grey while reading runs, red on yellow when it does not; out of range is red.
  static Palette palette(bool running);
  // The texts of a reading; without preferences the mini window shows degrees Celsius.
  static Texts texts(const VORNData& reading, const VORNPrefs* prefs);
  // While reading runs with the alarms active, the temperature and dew point in the display unit
  // and the humidity take the out-of-range colour outside their limits (the date keeps its
  // colour); otherwise every value field takes the normal colour.
  static Colours colours(const Palette& palette, const VORNData& reading, const VORNPrefs* prefs,
                         bool running);
};
