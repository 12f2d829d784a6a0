#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The plot table's rules, apart from windows: the plot identifiers, the lookup of a plot by its
// window and the titles of the close-plot and export-plot items.
class PlotTable {
 public:
  // "VORN Plot - n".
  static QString identifier(qulonglong n);

  // The identifier of a new plot in `table` (a map keyed by identifier): the first number from
  // the table's size plus one whose identifier is not taken.
  template <typename Table>
  static QString nextIdentifier(const Table& table) {
    qulonglong n = qulonglong(table.size()) + 1;
    while (table.contains(identifier(n))) ++n;
    return identifier(n);
  }

  // The first plot of `table` whose window (`windowOf` of the plot) is `w`; none for no window
  // or no match.
  template <typename Table, typename Window, typename WindowOf>
  static auto plotWithWindow(const Table& table, const Window* w, WindowOf windowOf)
      -> decltype(&*table.begin()->second) {
    if (!w) return nullptr;
    for (const auto& entry : table)
      if (entry.second && windowOf(*entry.second) == w) return &*entry.second;
    return nullptr;
  }

  struct MenuItems {
    QString closeTitle;
    QString exportTitle;
    bool enabled = false;
    bool operator==(const MenuItems&) const = default;
  };
  // The items after a window: named after the plot window's title and enabled, or with their
  // plain titles and disabled when the window is no plot (none).
  static MenuItems menuItems(const std::optional<QString>& plotTitle);
};
