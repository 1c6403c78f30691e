// Runs in a process of its own: it checks which image plugins the process has loaded.

#include "widgets/StationStyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

using namespace corvidel;

namespace {

// Walks every shared object loaded in the process; the callback returns 0 so the walk never stops
// early. Any path containing "/imageformats/" counts as an image plugin.
bool anImagePluginIsLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/imageformats/"))
                *static_cast<bool *>(data) = true;
            return 0;
        },
        &found);
    return found;
}

} // namespace

// Installing wraps the current style and keeps it as the base, and a second install leaves the
// same style object in place. The toolbar extension icons come in 8x5, 16x10 and 32x20, and
// showing a window with a menu bar still loads no image plugin.
TEST(StationStyle, AWindowWithAMenuBarIsBuiltWithoutLoadingImagePlugins)
{
    ASSERT_FALSE(anImagePluginIsLoaded());
    const QString base = QApplication::style()->name();
    StationStyle::install();
    QStyle *style = QApplication::style();
    ASSERT_NE(qobject_cast<StationStyle *>(style), nullptr);
    EXPECT_EQ(qobject_cast<StationStyle *>(style)->baseStyle()->name(), base);
    StationStyle::install();
    EXPECT_EQ(QApplication::style(), style);

    const QIcon horizontal = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon vertical = style->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    EXPECT_EQ(horizontal.availableSizes(), (QList<QSize>{{8, 5}, {16, 10}, {32, 20}}));
    EXPECT_EQ(vertical.availableSizes().size(), 3);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.show();
    EXPECT_FALSE(anImagePluginIsLoaded());

    // Every other picture is the base style's.
    EXPECT_FALSE(style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());
    // A resource path that does not exist gives a null icon.
    EXPECT_TRUE(readPngIcon(QStringLiteral(":/no/such/picture.png")).isNull());
}
