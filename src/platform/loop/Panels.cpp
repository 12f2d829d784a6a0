#include "platform/loop/Panels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/loop/ModalSession.h"
#include "platform/loop/NameOnlyFileIconProvider.h"
#include "platform/loop/RunLoop.h"

namespace {

QMessageBox::Icon iconFor(Panels::AlertStyle style) {
  switch (style) {
    case Panels::AlertStyle::Informational:
      return QMessageBox::Information;
    case Panels::AlertStyle::Critical:
      return QMessageBox::Critical;
    case Panels::AlertStyle::Warning:
      break;
  }
  return QMessageBox::Warning;
}

QString nameFilter(const QStringList& types) {
  if (types.isEmpty()) return {};
  QStringList patterns;
  for (const QString& type : types) patterns << "*." + type;
  return patterns.join(' ');
}

// A name that carries none of the allowed extensions gets the first one.
QString withAllowedType(const QString& path, const QStringList& types) {
  if (types.isEmpty()) return path;
  const QString suffix = QFileInfo(path).suffix();
  for (const QString& type : types) {
    if (suffix.compare(type, Qt::CaseInsensitive) == 0) return path;
  }
  return path + "." + types.first();
}

// The tag of an alert closed without a button: Cancel's when there is one, else the first one's.
qint64 closedAlertTag(const Panels::AlertRequest& request) {
  for (const Panels::AlertButton& button : request.buttons) {
    if (button.tag == Panels::kCancelTag) return button.tag;
  }
  return request.buttons.isEmpty() ? 0 : request.buttons.first().tag;
}

}  // namespace

Panels& Panels::main() { return RunLoop::main().panels(); }

void Panels::cancelAll() {
  m_cancelling = true;
  // Closing the innermost dialog uncovers the next; each returns from its own loop once the loops
  // above it have returned.
  for (int guard = 0; guard < 1000; ++guard) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) break;
    dialog->reject();
    if (QApplication::activeModalWidget() == dialog) break;  // it would not close
  }
}

qint64 Panels::runAlert(const AlertRequest& request, QWidget* parent) {
  ModalSession session;
  if (m_cancelling) return closedAlertTag(request);
  if (m_responder) return m_responder(request).tag;

  QMessageBox box(parent);
  box.setIcon(iconFor(request.style));
  box.setText(request.message);
  box.setInformativeText(request.informativeText);
  QList<QPair<QAbstractButton*, qint64>> buttons;
  for (const AlertButton& button : request.buttons) {
    // Every button is an action button so that the order stays the caller's, whatever the style.
    // "&" is doubled so that a title shows as it stands instead of marking a shortcut letter.
    QPushButton* pushButton = box.addButton(QString(button.title).replace('&', QLatin1String("&&")),
                                            QMessageBox::ActionRole);
    buttons.append({pushButton, button.tag});
    if (button.tag == kCancelTag) box.setEscapeButton(pushButton);
  }
  if (!buttons.isEmpty()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first().first));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, tag] : buttons) {
    if (button == clicked) return tag;
  }
  return closedAlertTag(request);
}

std::optional<QString> Panels::runFilePanel(const Request& request, QWidget* parent,
                                            const std::function<void(QFileDialog&)>& setUp) {
  ModalSession session;
  if (m_cancelling) return std::nullopt;
  std::optional<QString> path;
  if (m_responder) {
    path = m_responder(request).path;
  } else {
    NameOnlyFileIconProvider icons;
    QFileDialog dialog(parent);
    // Qt's own dialog, as the only one that takes an icon provider (and shows the save panel's
    // label and prompt texts); its file list must open no listed file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    setUp(dialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().first();
  }
  if (!path || path->isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> Panels::runSavePanel(const SavePanelRequest& request, QWidget* parent) {
  const std::optional<QString> path = runFilePanel(request, parent, [&](QFileDialog& dialog) {
    QString title = request.title;
    if (!request.message.isEmpty())
      title = title.isEmpty() ? request.message : title + " – " + request.message;
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.nameFieldLabel.isEmpty())
      dialog.setLabelText(QFileDialog::FileName, request.nameFieldLabel);
    if (!request.allowedTypes.isEmpty()) {
      dialog.setNameFilter(nameFilter(request.allowedTypes));
      dialog.setDefaultSuffix(request.allowedTypes.first());
    }
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
    QString name = request.defaultName;
    if (request.extensionHidden) name = QFileInfo(name).completeBaseName();
    dialog.selectFile(name);
  });
  if (!path) return std::nullopt;
  return withAllowedType(*path, request.allowedTypes);
}

std::optional<QString> Panels::runOpenPanel(const OpenPanelRequest& request, QWidget* parent) {
  return runFilePanel(request, parent, [&](QFileDialog& dialog) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.allowedTypes.isEmpty()) dialog.setNameFilter(nameFilter(request.allowedTypes));
    if (!request.directory.isEmpty()) dialog.setDirectory(request.directory);
  });
}

bool Panels::runPrintPanel(QPrinter& printer, QWidget* parent) {
  ModalSession session;
  if (m_cancelling) return false;
  if (m_responder) return m_responder(PrintPanelRequest{&printer}).accepted;
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}
