#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <array>

// The recording file's format, shared by its writer and its readers: a header line of the device
// name, the separator tag, ":" and the x title, then the switched-on column names, each led by the
// field separator; every data line the date and one value per switched-on column. The file names
// neither its date pattern nor its number format.
namespace RecordingFormat {

// The separator tag "<sepcodes RS,FS>", each separator as the hexadecimal codes of its characters.
inline constexpr QLatin1StringView kTagOpening{"<sepcodes"};
inline constexpr QLatin1StringView kTagClosing{">"};
inline constexpr QLatin1StringView kTagCodeSeparator{","};
// Between the device name (with the tag) and the x title in the header's first field.
inline constexpr QLatin1Char kNameTitleSeparator{':'};
inline constexpr QLatin1StringView kXTitle{"Date_Time"};
// The field separator a file without a tag, or with a tag of one code, is read with.
inline constexpr QLatin1StringView kDefaultFieldSeparator{"\t"};
// The factory pattern of the data lines' dates.
inline constexpr QLatin1StringView kFactoryDatePattern{"MM/dd/yyyy HH:mm:ss"};

// The columns in their fixed order.
enum class Column { TempC, TempF, DewPtC, DewPtF, RelHum };
inline constexpr std::array<Column, 5> kColumns = {Column::TempC, Column::TempF, Column::DewPtC,
                                                   Column::DewPtF, Column::RelHum};
QLatin1StringView columnName(Column column);
// The column names of the given switch set, in the fixed order; bit i switches kColumns[i].
QStringList columnNames(unsigned switches);

// "<sepcodes 0A,09>" for LF and tab.
QString separatorTag(const QString& recordSeparator, const QString& fieldSeparator);
// The whole header line, the record separator included.
QString headerLine(const QString& deviceName, const QString& recordSeparator,
                   const QString& fieldSeparator, const QStringList& columns);
// One data line from the date's text and the values' texts, the record separator included.
QString dataLine(const QString& dateText, const QStringList& valueTexts,
                 const QString& recordSeparator, const QString& fieldSeparator);

// The separators of a tag's text between the opening and the closing (" 0A,09"): the record
// separator first; the field separator a tab unless a second code names one.
void separatorsFromTag(const QString& tagText, QString& recordSeparator, QString& fieldSeparator);

}  // namespace RecordingFormat
