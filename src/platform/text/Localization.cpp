#include "platform/text/Localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

constexpr auto kTranslatorName = "vorn_translator";

// The translator lives as a child of the application, so it needs no global of its own.
void installTranslator() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) return;
  auto* translator = new QTranslator(app);
  translator->setObjectName(kTranslatorName);
  if (!translator->load(QLocale(), "vorn", "_", ":/i18n") &&
      !translator->load("vorn_en", ":/i18n")) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
}

}  // namespace

namespace Localization {

QString tr(const QString& key) {
  installTranslator();
  const QByteArray id = key.toUtf8();
  return qtTrId(id.constData());
}

}  // namespace Localization
