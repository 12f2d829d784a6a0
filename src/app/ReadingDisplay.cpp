#include "app/ReadingDisplay.h"

#include "app/VORNData.h"
#include "app/VORNPrefs.h"
#include "ext/Dates.h"
#include "platform/text/Localization.h"

namespace {

QString fixed4(double value) { return QString::asprintf("%1.4f", value); }
QString fixed1(double value) { return QString::asprintf("%1.1f", value); }

}  // namespace

ReadingDisplay::Palette ReadingDisplay::palette(bool running) {
  // The desktop's dark grey is one third white; Qt's own darkGray is too light behind green.
  if (running) return {QColor(Qt::green), QColor(0x55, 0x55, 0x55), QColor(Qt::red)};
  return {QColor(Qt::red), QColor(Qt::yellow), QColor(Qt::red)};
}

ReadingDisplay::Texts ReadingDisplay::texts(const VORNData& reading, const VORNPrefs* prefs) {
  Texts texts;
  texts.tempc = fixed4(reading.currTempC());
  texts.tempf = fixed4(reading.currTempF());
  texts.rh = fixed4(reading.currRH());
  texts.dpc = fixed4(reading.currDPC());
  texts.dpf = fixed4(reading.currDPF());
  if (prefs)
    texts.date = KTStrLib::dateAsStringWithFormat(reading.currDate(), prefs->displayDateFMT());

  const bool celsius = !prefs || prefs->displayC();
  texts.temp = fixed1(celsius ? reading.currTempC() : reading.currTempF());
  texts.temp_s = Localization::tr(celsius ? "mini_label_TC" : "mini_label_TF");
  texts.dpt = fixed1(celsius ? reading.currDPC() : reading.currDPF());
  texts.dpt_s = Localization::tr(celsius ? "mini_label_DC" : "mini_label_DF");
  texts.rhm = fixed1(reading.currRH());
  return texts;
}

ReadingDisplay::Colours ReadingDisplay::colours(const Palette& palette, const VORNData& reading,
                                                const VORNPrefs* prefs, bool running) {
  const QColor& normal = palette.normal;
  Colours colours;
  colours.background = palette.background;
  if (!running || !prefs || !prefs->ALRM_active()) {
    colours.tempc = colours.tempf = colours.rh = colours.dpc = colours.dpf = colours.date =
        colours.temp = colours.dpt = colours.rhm = normal;
    return colours;
  }
  const bool celsius = prefs->displayC();
  const bool tempOK = celsius ? prefs->tempCInRange(reading) : prefs->tempFInRange(reading);
  const bool dewOK = celsius ? prefs->dptCInRange(reading) : prefs->dptFInRange(reading);
  const QColor tempColour = tempOK ? normal : palette.outOfRange;
  const QColor dewColour = dewOK ? normal : palette.outOfRange;
  // The other unit's fields are not measured against the limits.
  (celsius ? colours.tempc : colours.tempf) = tempColour;
  (celsius ? colours.tempf : colours.tempc) = normal;
  (celsius ? colours.dpc : colours.dpf) = dewColour;
  (celsius ? colours.dpf : colours.dpc) = normal;
  colours.temp = tempColour;
  colours.dpt = dewColour;
  colours.rh = colours.rhm = prefs->rhInRange(reading) ? normal : palette.outOfRange;
  return colours;
}
