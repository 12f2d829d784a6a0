#include "app/PlotTable.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <map>
#include <memory>

#include "platform/text/Localization.h"

namespace {

// A plot of the table as far as the lookup sees it: its window.
struct FakePlot {
  // Only the address counts; the int behind it is never read.
  const int* window;
};

using Table = std::map<QString, std::unique_ptr<FakePlot>>;

// Makes a table with the given keys and null plots, which is enough because numbering looks at
// keys alone.
Table tableOf(const QStringList& identifiers) {
  Table table;
  for (const QString& identifier : identifiers) table[identifier] = nullptr;
  return table;
}

// The search starts at the size plus one, so a freed number 1 comes back only when the table is
// empty.
TEST(PlotTable, NewPlotsTakeTheFirstFreeNumberFromTheTablesSizePlusOne) {
  struct Case {
    QStringList open;
    const char* next;
  };
  const Case cases[] = {
      {{}, "VORN Plot - 1"},
      {{"VORN Plot - 1"}, "VORN Plot - 2"},
      // 1 closed: the size gives 2, which is taken.
      {{"VORN Plot - 2"}, "VORN Plot - 3"},
      {{"VORN Plot - 2", "VORN Plot - 3"}, "VORN Plot - 4"},
      // 2 closed: 3 is free.
      {{"VORN Plot - 1", "VORN Plot - 4"}, "VORN Plot - 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open.join(", ").toStdString());
    EXPECT_EQ(PlotTable::nextIdentifier(tableOf(c.open)), QString::fromLatin1(c.next));
  }
}

TEST(PlotTable, APlotIsFoundByItsWindowOnly) {
  // All three hold 0, so a match has to come from the address and not from the value.
  const int first = 0, second = 0, other = 0;
  Table table;
  table["VORN Plot - 1"] = std::make_unique<FakePlot>(FakePlot{&first});
  table["VORN Plot - 2"] = std::make_unique<FakePlot>(FakePlot{&second});
  // An entry without a plot must be skipped, since windowOf takes a reference and cannot be given
  // null.
  table["VORN Plot - 3"] = nullptr;
  const auto windowOf = [](const FakePlot& plot) { return plot.window; };
  EXPECT_EQ(PlotTable::plotWithWindow(table, &second, windowOf), table["VORN Plot - 2"].get());
  EXPECT_EQ(PlotTable::plotWithWindow(table, &other, windowOf), nullptr);
  // The cast gives the null a pointer type that matches the table's windows. The null entry above
  // must not count as a match for it.
  EXPECT_EQ(PlotTable::plotWithWindow(table, static_cast<const int*>(nullptr), windowOf), nullptr);
}

TEST(PlotTable, MenuItemsNameThePlotOrGoBackToTheirPlainTitles) {
  const PlotTable::MenuItems named = PlotTable::menuItems(QStringLiteral("VORN Plot - 2"));
  EXPECT_EQ(named.closeTitle, QString::fromUtf8("Close “VORN Plot - 2”"));
  EXPECT_EQ(named.exportTitle, QString::fromUtf8("Export “VORN Plot - 2”…"));
  EXPECT_TRUE(named.enabled);
  // Without a plot the items get their plain localized titles and are disabled.
  EXPECT_EQ(
      PlotTable::menuItems(std::nullopt),
      (PlotTable::MenuItems{Localization::tr("close_str"), Localization::tr("export_str"), false}));
}

}  // namespace
