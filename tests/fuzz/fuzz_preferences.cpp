// The preferences file as the application loads it at start-up, with the whole input as the file.
// A record that loads must save, and the saved file must load back to the same record.
#include <QMetaProperty>

#include <cmath>

#include "FuzzProgram.h"
#include "app/VORNPrefs.h"
#include "platform/archive/KeyedUnarchiver.h"

namespace {

bool same(const QVariant& a, const QVariant& b) {
  if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  return a == b;
}

// The first property whose value differs, or an empty name.
QByteArray firstDifference(const VORNPrefs& a, const VORNPrefs& b) {
  const QMetaObject& meta = VORNPrefs::staticMetaObject;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    if (!same(property.read(&a), property.read(&b))) return property.name();
  }
  return {};
}

void runOne(FuzzInput& input) {
  const QByteArray bytes = input.whole();
  const auto archive = KeyedUnarchiver::fromData(bytes);
  if (!archive) return;
  const auto coder =
      archive->decoderForObject(QStringLiteral("VORNPrefs"), QStringLiteral("VORNPrefs"));
  if (!coder) return;
  const auto prefs = VORNPrefs::initWithCoder(*coder);
  const QByteArray saved = prefs->archivedData();
  const auto reread = KeyedUnarchiver::fromData(saved);
  const auto recoder =
      reread ? reread->decoderForObject(QStringLiteral("VORNPrefs"), QStringLiteral("VORNPrefs"))
             : std::nullopt;
  if (!recoder) {
    qFatal("saved preferences do not load");
  }
  const auto again = VORNPrefs::initWithCoder(*recoder);
  if (const QByteArray name = firstDifference(*prefs, *again); !name.isEmpty()) {
    qFatal("preferences change on a save and load: %s\n%s\n%s", name.constData(),
           qPrintable(prefs->description()), qPrintable(again->description()));
  }
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
