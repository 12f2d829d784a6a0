#include "app/PrefsSheet.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <optional>

#include "app/IntervalParts.h"
#include "app/ObservedKeys.h"
#include "app/VORNPrefs.h"
#include "ui_PrefsSheet.h"

namespace {

// A bound control of the interface file and the property it shows.
template <typename Control>
struct Bound {
  const char* key;
  Control* Ui::PrefsSheet::*control;
};
// Bound switches of the working copy.
const Bound<QCheckBox> kSwitches[] = {
    {"writeTempC", &Ui::PrefsSheet::writeTempC},
    {"writeTempF", &Ui::PrefsSheet::writeTempF},
    {"writeDPC", &Ui::PrefsSheet::writeDPC},
    {"writeDPF", &Ui::PrefsSheet::writeDPF},
    {"writeRH", &Ui::PrefsSheet::writeRH},
    {"startOnConnect", &Ui::PrefsSheet::startOnConnect},
    {"resumeRecording", &Ui::PrefsSheet::resumeRecording},
    {"miniWindowFloats", &Ui::PrefsSheet::miniWindowFloats},
    {"ALRM_active", &Ui::PrefsSheet::ALRM_active},
    {"ALRM_temp", &Ui::PrefsSheet::ALRM_temp},
    {"ALRM_dewpt", &Ui::PrefsSheet::ALRM_dewpt},
    {"ALRM_relh", &Ui::PrefsSheet::ALRM_relh},
    {"ALRM_disconnect", &Ui::PrefsSheet::ALRM_disconnect},
};
// Bound limit fields of the working copy.
const Bound<QLineEdit> kLimits[] = {
    {"ALRM_hitemp", &Ui::PrefsSheet::ALRM_hitemp},
    {"ALRM_lotemp", &Ui::PrefsSheet::ALRM_lotemp},
    {"ALRM_hidewpt", &Ui::PrefsSheet::ALRM_hidewpt},
    {"ALRM_lodewpt", &Ui::PrefsSheet::ALRM_lodewpt},
    {"ALRM_hirelh", &Ui::PrefsSheet::ALRM_hirelh},
    {"ALRM_lorelh", &Ui::PrefsSheet::ALRM_lorelh},
};
// The interval fields and the controller's properties they show.
const Bound<QLineEdit> kIntervalFields[] = {
    {ObservedKeys::kEtHours.data(), &Ui::PrefsSheet::ethour_field},
    {ObservedKeys::kEtMinutes.data(), &Ui::PrefsSheet::etminute_field},
    {ObservedKeys::kEtSeconds.data(), &Ui::PrefsSheet::etsecond_field},
};

// The field's property on the working copy (limits) or the controller (interval parts).
const char* kBoundKey = "vornBoundKey";

// The default locale as limits are typed and read: plain numbers only, so that a separator of
// another locale can never be taken for a group separator ("1.5" read as 15 in German).
QLocale limitLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  return locale;
}

// Whether the whole text is a plain number of the default locale within what a limit holds.
std::optional<double> plainNumber(const QString& text) {
  QDoubleValidator validator(-1e9, 1e9, 6);
  validator.setNotation(QDoubleValidator::StandardNotation);
  validator.setLocale(limitLocale());
  QString input = text;
  int position = int(input.size());
  if (validator.validate(input, position) != QValidator::Acceptable) return std::nullopt;
  bool ok = false;
  const double value = limitLocale().toDouble(text, &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// The original tooltip of a field while it shows why a text was refused.
const char* kToolTip = "vornToolTip";
// A field's text was refused; the field shows the value it kept.
const char* kRefused = "vornRefused";

}  // namespace

PrefsSheet::PrefsSheet(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PrefsSheet>()) {
  m_ui->setupUi(this);
  // The label columns of the groups on the left line up.
  QLabel* const labels[] = {m_ui->name_label, m_ui->interval_label, m_ui->unit_label,
                            m_ui->date_label, m_ui->example_label,  m_ui->columns_label};
  int labelWidth = 0;
  for (const QLabel* label : labels) labelWidth = std::max(labelWidth, label->sizeHint().width());
  for (QLabel* label : labels) label->setMinimumWidth(labelWidth);
  // The pop-up stays narrow; its list shows the longest pattern whole.
  QAbstractItemView* list = m_ui->prefs_date_popup->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  // No validator: a line edit would drop the keys it refuses and silently make "1e3" into 13. The
  // whole text is read when editing ends, and taken or refused as a whole.
  for (const auto& [key, control] : kIntervalFields) {
    QLineEdit* field = (*m_ui).*control;
    field->setProperty(kBoundKey, QString::fromLatin1(key));
    field->installEventFilter(this);
  }
  for (const auto& [key, control] : kLimits) {
    QLineEdit* field = (*m_ui).*control;
    // Room for a limit such as -1000.25, however narrow the sheet is made.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-1000.25")) + 16);
    field->setProperty(kBoundKey, QString::fromLatin1(key));
    field->installEventFilter(this);
  }
}

PrefsSheet::~PrefsSheet() = default;

void PrefsSheet::bind(VORNPrefs& copy, IntervalParts& interval) {
  m_copy = &copy;
  m_interval = &interval;
  connect(&copy, &VORNPrefs::valueChanged, this, [this](const QString& key) { refresh(key); });
  connect(&interval, &IntervalParts::partChanged, this,
          [this](const QString& key) { refreshInterval(key); });

  for (const auto& [key, control] : kSwitches) {
    connect((*m_ui).*control, &QCheckBox::clicked, this, [this, key = key](bool checked) {
      if (m_copy) m_copy->setProperty(key, checked);
    });
  }
  // Radio pairs: the first one stands for true.
  const std::tuple<QRadioButton*, QRadioButton*, const char*> pairs[] = {
      {m_ui->prefs_disp_degc, m_ui->prefs_disp_degf, "displayC"},
      {m_ui->ALRM_1hour, m_ui->ALRM_12hours, "ALRM_1hour"}};
  for (const auto& [yes, no, key] : pairs) {
    connect(yes, &QRadioButton::clicked, this, [this, key = key] {
      if (m_copy) m_copy->setProperty(key, true);
    });
    connect(no, &QRadioButton::clicked, this, [this, key = key] {
      if (m_copy) m_copy->setProperty(key, false);
    });
  }
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    if (field->property(kBoundKey).isValid()) {
      connect(field, &QLineEdit::editingFinished, this, [this, field] { commit(field); });
    }
  }
  refreshAll();
}

void PrefsSheet::refreshAll() {
  m_refusalUnseen = false;
  for (QLineEdit* field : findChildren<QLineEdit*>()) clearRefusal(field);
  for (const auto& bound : kSwitches) refresh(QString::fromLatin1(bound.key));
  for (const auto& bound : kLimits) refresh(QString::fromLatin1(bound.key));
  refresh(QStringLiteral("displayC"));
  refresh(QStringLiteral("ALRM_1hour"));
  for (const auto& bound : kIntervalFields) refreshInterval(QString::fromLatin1(bound.key));
}

void PrefsSheet::refresh(const QString& key) {
  if (!m_copy) return;
  if (key == u"displayC") {
    (m_copy->displayC() ? m_ui->prefs_disp_degc : m_ui->prefs_disp_degf)->setChecked(true);
    return;
  }
  if (key == u"ALRM_1hour") {
    (m_copy->ALRM_1hour() ? m_ui->ALRM_1hour : m_ui->ALRM_12hours)->setChecked(true);
    return;
  }
  for (const auto& bound : kSwitches) {
    if (key == QLatin1String(bound.key))
      ((*m_ui).*bound.control)->setChecked(m_copy->property(bound.key).toBool());
  }
  for (const auto& bound : kLimits) {
    if (key == QLatin1String(bound.key))
      ((*m_ui).*bound.control)->setText(limitText(m_copy->property(bound.key).toDouble()));
  }
}

void PrefsSheet::refreshInterval(const QString& key) {
  if (!m_interval) return;
  for (const auto& [property, control] : kIntervalFields) {
    if (key == QLatin1String(property))
      ((*m_ui).*control)->setText(QString::number(m_interval->part(key)));
  }
}

bool PrefsSheet::endEditing() {
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    if (field->property(kBoundKey).isValid()) commit(field);
  }
  // Return in a field ends its editing before it presses OK: a refusal it brought counts too.
  const bool taken = !m_refusalUnseen;
  m_refusalUnseen = false;
  return taken;
}

bool PrefsSheet::isRefused(const QLineEdit* field) { return field->property(kRefused).toBool(); }

void PrefsSheet::commit(QLineEdit* field) {
  if (!field->isModified()) return;
  field->setModified(false);
  const QString key = field->property(kBoundKey).toString();
  const QString typed = field->text();
  const QString text = typed.trimmed();
  if (key.startsWith(u"et")) {
    if (!m_interval) return;
    clearRefusal(field);
    if (text.isEmpty()) {
      m_interval->clearPart(key);
      return;
    }
    // Whole numbers only, short enough that no sum of the parts can overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch()) {
      refreshInterval(key);
      refuse(field, tr("“%1” is not a whole number from 0 to 999999999; the field keeps %2.")
                        .arg(typed, field->text()));
      return;
    }
    m_interval->setPart(key, text.toLongLong());
    return;
  }
  if (!m_copy) return;
  clearRefusal(field);
  if (const std::optional<double> value = plainNumber(text)) {
    m_copy->setProperty(key.toLatin1(), *value);
    return;
  }
  // A limit has no empty value: the field shows the one it keeps.
  refresh(key);
  if (text.isEmpty()) return;
  QLocale plain = limitLocale();
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  refuse(field, tr("“%1” is not a plain number from %2 to %3 (such as %4); the limit keeps %5.")
                    .arg(typed, plain.toString(-1e9, 'f', 0), plain.toString(1e9, 'f', 0),
                         plain.toString(-12.5), field->text()));
}

void PrefsSheet::refuse(QLineEdit* field, const QString& reason) {
  m_refusalUnseen = true;
  if (!field->property(kRefused).toBool()) field->setProperty(kToolTip, field->toolTip());
  field->setProperty(kRefused, true);
  field->setToolTip(reason);
  field->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d00000; }"));
  if (field->isVisible())
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), reason, field);
}

void PrefsSheet::clearRefusal(QLineEdit* field) {
  if (!field->property(kRefused).toBool()) return;
  field->setProperty(kRefused, false);
  field->setToolTip(field->property(kToolTip).toString());
  field->setStyleSheet(QString());
}

bool PrefsSheet::eventFilter(QObject* watched, QEvent* event) {
  // A validator holds editingFinished back while the text is empty or unfinished; leaving the
  // field still ends its editing.
  if (event->type() == QEvent::FocusOut) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) commit(field);
  }
  return QDialog::eventFilter(watched, event);
}

QString PrefsSheet::limitText(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString text = locale.toString(value, 'f', 2);
  const QString point = locale.decimalPoint();
  if (text.contains(point)) {
    while (text.endsWith(locale.zeroDigit())) text.chop(locale.zeroDigit().size());
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}
