// The floor of any Qt 6 tray program: a QSystemTrayIcon showing a picture read from a PNG file
// (as every real tray program ships its icon), and nothing else. The file is read as PNG and
// nothing but PNG: left to guess, Qt loads every image format plugin to ask each about it.
// bench/station_process.sh builds it and gives every station figure as a ratio to it.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  QImageReader picture(QString::fromLocal8Bit(argc > 1 ? argv[1] : "icon.png"), "png");
  picture.setAutoDetectImageFormat(false);
  QSystemTrayIcon tray{QIcon(QPixmap::fromImage(picture.read()))};
  tray.show();
  return app.exec();
}
