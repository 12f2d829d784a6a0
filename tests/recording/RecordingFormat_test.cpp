/*
 * Checks the text format of a recording: a header line that carries its own separators as hex
 * codes, then lines of a date and values. The codes written by the header side are also read back,
 * so both directions have to agree.
 */
#include "recording/RecordingFormat.h"

#include <gtest/gtest.h>

namespace {

using RecordingFormat::Column;

// Each character of a separator becomes two upper-case hex digits, so "\r\n" with "," gives
// 0D0A,2C. The switches are bits: 0x05 is 1 + 4 and selects TempC and DewPtC, while 0 leaves
// Date_Time alone.
TEST(RecordingFormat, HeaderLineOfNameTagTitleAndColumns) {
  const struct {
    QString name, recordSep, fieldSep;
    unsigned switches;
    QString header;
  } cases[] = {
      {"VORNName", "\n", "\t", 0x1F,
       "VORNName<sepcodes 0A,09>:Date_Time\tTempC\tTempF\tDewPtC\tDewPtF\tRelHum%\n"},
      {"Lab 3", "\r\n", ",", 0x1F,
       "Lab 3<sepcodes 0D0A,2C>:Date_Time,TempC,TempF,DewPtC,DewPtF,RelHum%\r\n"},
      {"VORNName", "\n", "\t", 0, "VORNName<sepcodes 0A,09>:Date_Time\n"},
      {"VORNName", "\n", "\t", 0x10, "VORNName<sepcodes 0A,09>:Date_Time\tRelHum%\n"},
      {"A:B", "\r", "\t", 0x05, "A:B<sepcodes 0D,09>:Date_Time\tTempC\tDewPtC\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordingFormat::headerLine(c.name, c.recordSep, c.fieldSep,
                                          RecordingFormat::columnNames(c.switches)),
              c.header);
  }
}

TEST(RecordingFormat, ColumnsKeepTheirFixedOrder) {
  EXPECT_EQ(RecordingFormat::columnNames(0x1F),
            QStringList({"TempC", "TempF", "DewPtC", "DewPtF", "RelHum%"}));
  EXPECT_EQ(RecordingFormat::columnNames(0x12), QStringList({"TempF", "RelHum%"}));
  EXPECT_EQ(RecordingFormat::columnName(Column::RelHum), QLatin1String("RelHum%"));
}

TEST(RecordingFormat, DataLineOfDateAndValues) {
  EXPECT_EQ(RecordingFormat::dataLine("03/04/2026 05:06:07", {"21.3400", "49.8765"}, "\r\n", ","),
            "03/04/2026 05:06:07,21.3400,49.8765\r\n");
  // Without values no field separator follows the date.
  EXPECT_EQ(RecordingFormat::dataLine("d", {}, "\n", "\t"), "d\n");
}

TEST(RecordingFormat, SeparatorsReadBackFromTheTagText) {
  const struct {
    QString tag, recordSep, fieldSep;
  } cases[] = {
      {" 0A,09", "\n", "\t"},
      {" 0d0a , 2c", "\r\n", ","},  // lower case and spaces
      {" 0D", "\r", "\t"},          // one code: the field separator stays a tab
      {RecordingFormat::separatorTag("\r\n", ",").mid(9).chopped(1), "\r\n", ","},
  };
  for (const auto& c : cases) {
    // Both strings start empty in each pass, so the tab expected for a tag with one code has to
    // come from separatorsFromTag itself.
    QString recordSep, fieldSep;
    RecordingFormat::separatorsFromTag(c.tag, recordSep, fieldSep);
    EXPECT_EQ(recordSep, c.recordSep) << c.tag.toStdString();
    EXPECT_EQ(fieldSep, c.fieldSep) << c.tag.toStdString();
  }
}

}  // namespace
