// The keyed unarchiver and the extension library's readers over it, with the whole input as the
// archive file. Every object reachable from the top keys is decoded through every reader.
#include <QStringList>

#include "FuzzProgram.h"
#include "ext/Archive.h"
#include "platform/archive/KeyedUnarchiver.h"

namespace {

const QStringList kTopKeys = {QStringLiteral("root"), QStringLiteral("VORNPrefs")};

void readEveryWay(const KeyedUnarchiver& coder, const QString& key) {
  using namespace KTStrLib;
  bool success = false;
  coder.containsValueForKey(key);
  decodeStringWithKey(coder, key, QStringLiteral("-"), false, success);
  decodeStringWithKey(coder, key, QString(), true, success);
  decodeAttributedStringWithKey(coder, key, QStringLiteral("-"), false, success);
  decodeIntegerWithKey(coder, key, -1, success);
  decodeBooleanWithKey(coder, key, false, success);
  decodeDoubleWithKey(coder, key, 0.5, success);
  decodeSizeWithKey(coder, key, QSizeF(1, 2), success);
  decodePointWithKey(coder, key, QPointF(3, 4), success);
  decodeArrayWithKey(coder, key, {}, success);
  decodeDictionaryWithKey(coder, key, {}, success);
  decodeDataWithKey(coder, key, {}, success);
  decodeArchivedStringWithKey(coder, key, {}, success);
}

// Reads each key of each object that decodes as a class, a few levels down.
void walk(const KeyedUnarchiver& coder, const QStringList& keys, int depth) {
  for (const QString& key : keys) {
    readEveryWay(coder, key);
    if (depth == 0) continue;
    const QVariantMap object = coder.decodeObject(key).toMap();
    const QString className = object.value(QStringLiteral("$classname")).toString();
    if (className.isEmpty()) continue;
    if (const auto inner = coder.decoderForObject(key, className)) {
      inner->classes();
      QStringList innerKeys = object.keys();
      innerKeys.removeAll(QStringLiteral("$classname"));
      walk(*inner, innerKeys, depth - 1);
    }
  }
}

void runOne(FuzzInput& input) {
  const QByteArray bytes = input.whole();
  KeyedUnarchiver::plistWithinBounds(bytes);
  if (const auto archive = KeyedUnarchiver::fromData(bytes)) walk(*archive, kTopKeys, 3);
}

}  // namespace

const FuzzProgram kFuzzProgram(runOne);
