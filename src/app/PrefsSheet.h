#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class IntervalParts;
class QLineEdit;
class VORNPrefs;
namespace Ui {
class PrefsSheet;
}  // namespace Ui

// The preferences sheet's dialog: the controls of its interface file and the bindings of the bound
// ones. A bound control shows its property and refreshes on every assignment of it; a user's edit
// goes back through the property's setter (a text field's when its editing ends).
class PrefsSheet : public QDialog {
  Q_OBJECT

 public:
  explicit PrefsSheet(QWidget* parent = nullptr);
  ~PrefsSheet() override;

  Ui::PrefsSheet& ui() { return *m_ui; }

  // Binds the switches, unit and spacing radios and limit fields to the working copy's
  // properties, and the interval fields to the interval's parts.
  void bind(VORNPrefs& copy, IntervalParts& interval);
  // Shows every bound property again, dropping edits that did not end.
  void refreshAll();
  // Ends editing: a pending edit of a bound text field reaches its property. Answers false when a
  // field refused a text since the last time it was asked.
  bool endEditing();
  // The field refused the text last typed into it and says why in its tooltip and a red frame.
  static bool isRefused(const QLineEdit* field);

  // The text a limit field shows for a value.
  static QString limitText(double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh(const QString& key);
  void refreshInterval(const QString& key);
  // Writes a bound text field's edit to its property. A text that is not a number as a whole is
  // refused: the field shows the value it keeps and says why. An emptied limit keeps its value, an
  // emptied interval field takes the value its part's holder gives it.
  void commit(QLineEdit* field);
  void refuse(QLineEdit* field, const QString& reason);
  void clearRefusal(QLineEdit* field);

  std::unique_ptr<Ui::PrefsSheet> m_ui;
  QPointer<VORNPrefs> m_copy;
  QPointer<IntervalParts> m_interval;
  // A field refused a text, and no commit has stopped to show it yet.
  bool m_refusalUnseen = false;
};
