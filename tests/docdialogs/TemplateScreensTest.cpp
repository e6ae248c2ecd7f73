#include "screens/TemplateScreens.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

// Every window of the catalogue opens and paints; with ORVANE_SCREENS_DIR set the pictures are
// kept there for a look.
TEST(TemplateScreens, EveryEntryOpensAndPaints) {
    const char* folder = std::getenv("ORVANE_SCREENS_DIR");
    for (const ScreenEntry& entry : TemplateScreens()) {
        std::unique_ptr<QWidget> widget(entry.create());
        ASSERT_TRUE(widget) << entry.className;
        widget->show();
        QApplication::processEvents();
        const QPixmap picture = widget->grab();
        EXPECT_FALSE(picture.isNull()) << entry.className;
        EXPECT_GT(picture.width(), 100) << entry.className;
        if (folder) {
            EXPECT_TRUE(
                picture.save(QString(folder) + "/" + QString::fromStdString(entry.className) + ".png"));
        }
    }
}
