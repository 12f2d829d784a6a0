#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("VORN");
  QMainWindow window;
  window.setWindowTitle("VORN");
  window.setCentralWidget(new QLabel("VORN sensor monitor"));
  window.resize(420, 240);
  window.show();
  return QApplication::exec();
}
