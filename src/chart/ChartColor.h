#pragma once

#include <QColor>

// A colour of the chart: red, green, blue and alpha, each from 0 to 1.
class ChartColor {
 public:
  constexpr ChartColor() = default;  // opaque black
  constexpr ChartColor(double red, double green, double blue, double alpha = 1.0)
      : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
  static constexpr ChartColor colorWithGenericGray(double gray, double alpha = 1.0) {
    return ChartColor(gray, gray, gray, alpha);
  }

  static constexpr ChartColor clearColor() { return ChartColor(0, 0, 0, 0); }
  static constexpr ChartColor whiteColor() { return colorWithGenericGray(1.0); }
  static constexpr ChartColor lightGrayColor() { return colorWithGenericGray(2.0 / 3.0); }
  static constexpr ChartColor grayColor() { return colorWithGenericGray(0.5); }
  static constexpr ChartColor darkGrayColor() { return colorWithGenericGray(1.0 / 3.0); }
  static constexpr ChartColor blackColor() { return colorWithGenericGray(0.0); }
  static constexpr ChartColor redColor() { return ChartColor(1, 0, 0); }
  static constexpr ChartColor greenColor() { return ChartColor(0, 1, 0); }
  static constexpr ChartColor blueColor() { return ChartColor(0, 0, 1); }
  static constexpr ChartColor cyanColor() { return ChartColor(0, 1, 1); }
  static constexpr ChartColor yellowColor() { return ChartColor(1, 1, 0); }
  static constexpr ChartColor magentaColor() { return ChartColor(1, 0, 1); }
  static constexpr ChartColor orangeColor() { return ChartColor(1, 0.5, 0); }
  static constexpr ChartColor purpleColor() { return ChartColor(0.5, 0, 0.5); }
  static constexpr ChartColor brownColor() { return ChartColor(0.6, 0.4, 0.2); }

  constexpr double red() const { return m_red; }
  constexpr double green() const { return m_green; }
  constexpr double blue() const { return m_blue; }
  constexpr double alpha() const { return m_alpha; }

  // The same colour with another alpha.
  constexpr ChartColor colorWithAlphaComponent(double alpha) const {
    return ChartColor(m_red, m_green, m_blue, alpha);
  }
  // Components outside 0...1 are clamped.
  QColor toQColor() const;

  // Equal in all four components, exactly.
  constexpr bool operator==(const ChartColor&) const = default;

 private:
  double m_red = 0, m_green = 0, m_blue = 0, m_alpha = 1;
};
