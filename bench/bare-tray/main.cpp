// The smallest Qt 6 program that shows a tray icon: the yardstick for corvidel's start-up,
// memory and idle wake-ups (bench/station_process.sh builds and runs it).
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::darkBlue);
  QSystemTrayIcon tray{QIcon(pixmap)};
  tray.setToolTip("bare");
  tray.show();
  return app.exec();
}
