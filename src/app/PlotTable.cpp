#include "app/PlotTable.h"

#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace {

QString filled(const QString& key, const QString& name) {
  const QString format = Localization::tr(key);
  return Format::format(format, {name}).value_or(format);
}

}  // namespace

QString PlotTable::identifier(qulonglong n) { return QStringLiteral("VORN Plot - %1").arg(n); }

PlotTable::MenuItems PlotTable::menuItems(const std::optional<QString>& plotTitle) {
  if (!plotTitle) return {Localization::tr("close_str"), Localization::tr("export_str"), false};
  return {filled("close_str2", *plotTitle), filled("export_str2", *plotTitle), true};
}
