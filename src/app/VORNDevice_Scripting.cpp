#include <QVariantMap>

#include "app/VORNDevice.h"
#include "ext/Dates.h"

QVariantMap VORNDevice::vornDataCat(const QString& pattern) const {
  const VORNData& reading = readData();
  return QVariantMap{
      {QStringLiteral("currDate"), KTStrLib::dateAsStringWithFormat(reading.currDate(), pattern)},
      {QStringLiteral("currTempC"), reading.currTempC()},
      {QStringLiteral("currTempF"), reading.currTempF()},
      {QStringLiteral("currDPC"), reading.currDPC()},
      {QStringLiteral("currDPF"), reading.currDPF()},
      {QStringLiteral("currRH"), reading.currRH()},
      {QStringLiteral("readerror"), reading.readerror()},
  };
}
