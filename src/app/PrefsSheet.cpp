#include "app/PrefsSheet.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "app/VORNAppDelegate.h"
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
    {"etHours", &Ui::PrefsSheet::ethour_field},
    {"etMinutes", &Ui::PrefsSheet::etminute_field},
    {"etSeconds", &Ui::PrefsSheet::etsecond_field},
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

// A limit's validator that keeps a keystroke which only a misplaced or foreign separator makes
// invalid: the line edit would drop it and turn "99.5" into 995 where the decimal separator is ",".
// Kept, the text stays unfinished and is refused when editing ends; other stray keys are dropped.
class LimitValidator : public QDoubleValidator {
 public:
  using QDoubleValidator::QDoubleValidator;

  State validate(QString& input, int& pos) const override {
    const State state = QDoubleValidator::validate(input, pos);
    if (state != Invalid) return state;
    QString digitsAndSigns = input;
    digitsAndSigns.remove(QRegularExpression(QStringLiteral("[.,'\\s]")));
    digitsAndSigns.remove(locale().groupSeparator());
    if (digitsAndSigns == input) return Invalid;
    int end = int(digitsAndSigns.size());
    return QDoubleValidator::validate(digitsAndSigns, end) == Invalid ? Invalid : Intermediate;
  }
};

}  // namespace

PrefsSheet::PrefsSheet(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::PrefsSheet>()) {
  m_ui->setupUi(this);
  // Whole numbers only, short enough that no sum of the parts can overflow.
  const QRegularExpression digits(QStringLiteral("[0-9]{0,9}"));
  for (const auto& [key, control] : kIntervalFields) {
    QLineEdit* field = (*m_ui).*control;
    field->setValidator(new QRegularExpressionValidator(digits, field));
    field->setProperty(kBoundKey, QString::fromLatin1(key));
    field->installEventFilter(this);
  }
  for (const auto& [key, control] : kLimits) {
    QLineEdit* field = (*m_ui).*control;
    auto* validator = new LimitValidator(-1e9, 1e9, 6, field);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(limitLocale());
    field->setValidator(validator);
    field->setProperty(kBoundKey, QString::fromLatin1(key));
    field->installEventFilter(this);
  }
}

PrefsSheet::~PrefsSheet() = default;

void PrefsSheet::bind(VORNPrefs& copy, VORNAppDelegate& controller) {
  m_copy = &copy;
  m_controller = &controller;
  connect(&copy, &VORNPrefs::valueChanged, this, [this](const QString& key) { refresh(key); });
  connect(&controller, &VORNAppDelegate::valueChanged, this,
          [this](const QString& key) { refreshInterval(key); });

  for (const auto& [key, control] : kSwitches) {
    connect((*m_ui).*control, &QCheckBox::clicked, this, [this, key = key](bool checked) {
      if (m_copy) m_copy->setProperty(key, checked);
    });
  }
  // Radio pairs: the first one stands for YES.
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
  // The limits are shown in the default locale of this opening: they are typed in it too.
  for (const auto& limit : kLimits) {
    ((*m_ui).*limit.control)->findChild<QValidator*>()->setLocale(limitLocale());
  }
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
  if (!m_controller) return;
  for (const auto& [property, control] : kIntervalFields) {
    if (key != QLatin1String(property)) continue;
    const qint64 value = key == u"etHours"     ? m_controller->etHours()
                         : key == u"etMinutes" ? m_controller->etMinutes()
                                               : m_controller->etSeconds();
    ((*m_ui).*control)->setText(QString::number(value));
  }
}

void PrefsSheet::endEditing() {
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    if (field->property(kBoundKey).isValid()) commit(field);
  }
}

void PrefsSheet::commit(QLineEdit* field) {
  if (!field->isModified()) return;
  field->setModified(false);
  const QString key = field->property(kBoundKey).toString();
  const QString text = field->text().trimmed();
  if (key.startsWith(u"et")) {
    if (!m_controller) return;
    if (text.isEmpty()) {
      m_controller->setNilValueForKey(key);
      return;
    }
    const qint64 value = text.toLongLong();
    if (key == u"etHours") m_controller->setEtHours(value);
    if (key == u"etMinutes") m_controller->setEtMinutes(value);
    if (key == u"etSeconds") m_controller->setEtSeconds(value);
    return;
  }
  if (!m_copy) return;
  bool ok = false;
  const double value = field->validator()->locale().toDouble(text, &ok);
  if (ok && field->hasAcceptableInput()) {
    m_copy->setProperty(key.toLatin1(), value);
  } else {
    // A limit has no empty value: the field shows the one it keeps.
    refresh(key);
  }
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
