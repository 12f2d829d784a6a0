#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

class QFileDialog;
class QPrinter;
class QWidget;

// Modal alerts and the save, open and print panels. Each runs inside a ModalSession. A responder
// (tests) answers them instead of a person; with none the real Qt dialog runs.
class Panels {
 public:
  enum class AlertStyle : unsigned { Warning = 0, Informational = 1, Critical = 2 };
  // The tag that Escape presses, when a button carries it.
  static constexpr qint64 kCancelTag = -1000;

  struct AlertButton {
    QString title;
    qint64 tag = 0;
  };
  struct AlertRequest {
    QString message;          // the bold first line
    QString informativeText;  // below it
    AlertStyle style = AlertStyle::Warning;
    QList<AlertButton> buttons;  // in order; the first is the default button
  };
  struct SavePanelRequest {
    QString title;
    QString prompt;  // the confirming button's text
    QString message;
    QString nameFieldLabel;
    QString defaultName;
    QStringList allowedTypes;  // extensions without dots, in order; empty allows any
    bool extensionHidden = false;
    QString directory;  // the starting folder; "" for the dialog's default
  };
  struct OpenPanelRequest {
    QStringList allowedTypes;  // empty allows any
    QString directory;
  };
  struct PrintPanelRequest {
    QPrinter* printer = nullptr;
  };
  using Request = std::variant<AlertRequest, SavePanelRequest, OpenPanelRequest, PrintPanelRequest>;

  // What a responder answers: the pressed button's tag (alert), the chosen path or none (save,
  // open), whether printing was accepted (print).
  struct Answer {
    qint64 tag = 0;
    std::optional<QString> path;
    bool accepted = false;

    static Answer ofTag(qint64 tag) { return {tag, std::nullopt, false}; }
    static Answer ofPath(std::optional<QString> path) { return {0, std::move(path), false}; }
    static Answer ofAccepted(bool accepted) { return {0, std::nullopt, accepted}; }
  };
  using Responder = std::function<Answer(const Request&)>;

  // The main run loop's panels.
  static Panels& main();

  // Installs (or, with an empty function, removes) the responder.
  void setResponder(Responder responder) { m_responder = std::move(responder); }

  // The application is ending: every open alert and panel is answered as cancelled, the innermost
  // first (also a confirmation that a Qt dialog opens inside a panel), and so is every one opened
  // until stopCancelling().
  void cancelAll();
  void stopCancelling() { m_cancelling = false; }
  bool isCancelling() const { return m_cancelling; }

  // Runs the alert until a button is pressed; answers its tag (the first button's tag when the
  // dialog is closed otherwise, -1000 when a Cancel-tagged button exists).
  qint64 runAlert(const AlertRequest& request, QWidget* parent = nullptr);
  // Answers the chosen path; a name with none of the allowed types gets the first one.
  std::optional<QString> runSavePanel(const SavePanelRequest& request, QWidget* parent = nullptr);
  // Answers the chosen existing file.
  std::optional<QString> runOpenPanel(const OpenPanelRequest& request, QWidget* parent = nullptr);
  // Answers whether the user accepted printing on `printer` (its settings are then updated).
  bool runPrintPanel(QPrinter& printer, QWidget* parent = nullptr);

 private:
  // The steps the save and open panels share; `setUp` fills in Qt's dialog for the request.
  std::optional<QString> runFilePanel(const Request& request, QWidget* parent,
                                      const std::function<void(QFileDialog&)>& setUp);

  Responder m_responder;
  bool m_cancelling = false;
};
