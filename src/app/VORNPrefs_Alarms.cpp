#include "app/VORNData.h"
#include "app/VORNDevice.h"
#include "app/VORNPrefs.h"
#include "ext/Dates.h"
#include "ext/MailScript.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace {

// NaN fails both comparisons, so it is never in range.
bool within(double value, double low, double high) { return low <= value && value <= high; }

bool beyond(double value, double low, double high) { return value > high || value < low; }

// A localized format filled with the values; the format as it stands when they do not fit it.
QString filled(const char* key, const QVariantList& values) {
  const QString format = Localization::tr(QString::fromLatin1(key));
  return Format::format(format, values).value_or(format);
}

}  // namespace

bool VORNPrefs::tempCInRange(const VORNData& reading) const {
  return within(reading.currTempC(), ALRM_lotemp(), ALRM_hitemp());
}

bool VORNPrefs::tempFInRange(const VORNData& reading) const {
  return within(reading.currTempF(), ALRM_lotemp(), ALRM_hitemp());
}

bool VORNPrefs::dptCInRange(const VORNData& reading) const {
  return within(reading.currDPC(), ALRM_lodewpt(), ALRM_hidewpt());
}

bool VORNPrefs::dptFInRange(const VORNData& reading) const {
  return within(reading.currDPF(), ALRM_lodewpt(), ALRM_hidewpt());
}

bool VORNPrefs::rhInRange(const VORNData& reading) const {
  return within(reading.currRH(), ALRM_lorelh(), ALRM_hirelh());
}

bool VORNPrefs::alarm(const VORNData& reading, bool becameDisconnected) const {
  if (!ALRM_active()) return false;
  // Spacing counts between reading dates, so a late disconnection of an old reading stays quiet.
  if (ALRM_last().isValid() &&
      KTStrLib::HoursSince(reading.currDate(), ALRM_last()) < (ALRM_1hour() ? 1.0 : 12.0))
    return false;
  if (becameDisconnected && ALRM_disconnect()) return true;
  if (ALRM_relh() && beyond(reading.currRH(), ALRM_lorelh(), ALRM_hirelh())) return true;
  const double temp = displayC() ? reading.currTempC() : reading.currTempF();
  const double dewpt = displayC() ? reading.currDPC() : reading.currDPF();
  if (ALRM_temp() && beyond(temp, ALRM_lotemp(), ALRM_hitemp())) return true;
  return ALRM_dewpt() && beyond(dewpt, ALRM_lodewpt(), ALRM_hidewpt());
}

void VORNPrefs::handleAlarm(const VORNDevice& device, bool becameDisconnected) {
  const VORNData& reading = device.readData();
  if (!alarm(reading, becameDisconnected)) return;
  setALRM_last(reading.currDate());

  const QString sent = KTStrLib::dateAsStringWithFormat(QDateTime::currentDateTime(),
                                                        QStringLiteral("MM/dd/yyyy hh:mm:ss a"));
  QString message = filled("alarm_email_msg", {VORNName(), sent});
  if (becameDisconnected && ALRM_disconnect())
    message += Localization::tr(QStringLiteral("alarm_email_disconnect"));

  const double rh = reading.currRH();
  if (ALRM_relh()) {
    if (rh > ALRM_hirelh()) message += filled("rh_email_hitemp", {rh, ALRM_hirelh()});
    if (rh < ALRM_lorelh()) message += filled("rh_email_lotemp", {rh, ALRM_lorelh()});
  }
  const double temp = displayC() ? reading.currTempC() : reading.currTempF();
  const double dewpt = displayC() ? reading.currDPC() : reading.currDPF();
  if (ALRM_temp()) {
    if (temp > ALRM_hitemp()) message += filled("alert_email_hitemp", {temp, ALRM_hitemp()});
    if (temp < ALRM_lotemp()) message += filled("alert_email_lotemp", {temp, ALRM_lotemp()});
  }
  if (ALRM_dewpt()) {
    if (dewpt > ALRM_hidewpt()) message += filled("dewpt_email_hitemp", {dewpt, ALRM_hidewpt()});
    if (dewpt < ALRM_lodewpt()) message += filled("dewpt_email_lotemp", {dewpt, ALRM_lodewpt()});
  }

  KTStrLib::performAppleScript(KTStrLib::filledMailScript(
      ALRM_Name(), ALRM_Email(), Localization::tr(QStringLiteral("alarm_email_sub")), message));
}
