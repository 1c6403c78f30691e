/*
 * Reads PNG files with the image reader's format detection turned off, and wraps the application's
 * style so that the toolbar extension button's icon is built from the PNG files in Qt's common
 * style resources, one pixmap per fixed size. When none of those files loads, the icon falls back
 * to the base style's. install() wraps whatever style is current, and does nothing if that style
 * is already a StationStyle.
 */
#include "StationStyle.h"

#include <QApplication>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace corvidel {

namespace {

QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    // With the format given and detection off, only the PNG handler is asked; a file it cannot
    // read gives a null image.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QIcon readPngIcon(const QString &path)
{
    const QImage image = readPng(path);
    // A missing or unreadable file gives an empty icon, not one built from a null pixmap.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

StationStyle::StationStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

QIcon StationStyle::standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const
{
    const bool horizontal = picture == SP_ToolBarHorizontalExtensionButton;
    // Only the two extension-button pictures are read here; every other picture comes from the
    // base style unchanged.
    if (!horizontal && picture != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(picture, option, widget);
    const Qt::LayoutDirection direction =
        widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const QString stem = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-") +
                         (horizontal ? (direction == Qt::RightToLeft ? QStringLiteral("h-rtl-") : QStringLiteral("h-"))
                                     : QStringLiteral("v-"));
    static constexpr int horizontalSizes[] = {8, 16, 32};
    static constexpr int verticalSizes[] = {5, 10, 20};
    QIcon icon;
    // Each size that loads adds one more pixmap to the icon; a size that fails is skipped.
    for (int size : horizontal ? horizontalSizes : verticalSizes) {
        const QImage image = readPng(stem + QString::number(size) + QStringLiteral(".png"));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    // Another Qt may keep its pictures elsewhere.
    return icon.isNull() ? QProxyStyle::standardIcon(picture, option, widget) : icon;
}

void StationStyle::install()
{
    // An already wrapped style is left alone, so repeated calls never nest one proxy inside
    // another.
    if (qobject_cast<StationStyle *>(QApplication::style()))
        return;
    // The proxy is built from the current style's name, so it wraps a new instance of the same
    // base style; setStyle gives the application ownership of it.
    QApplication::setStyle(new StationStyle(QApplication::style()->name()));
}

} // namespace corvidel
