/*
 * Tests the Qt side of skins. LoadSkinBitmap reads a bitmap found through SkinFiles and makes its
 * magenta pixels transparent. splitStrip cuts a strip into squares as tall as the image, and
 * mergeTabIcons completes a skin's tab icons from built-in ones. writeStrip draws strips in which
 * every square has a known grey and a magenta top-left pixel.
 */
#include "chrome/qt/SkinImages.h"
#include "support/TempDir.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

namespace {

// A strip of `count` 16-pixel images: image i is filled with a grey of level 10 * (i + 1) and has a magenta
// corner pixel.
void writeStrip(const std::filesystem::path& file, int count, int size = 16) {
    // QImage::save writes into an existing folder, so the folders are made first.
    std::filesystem::create_directories(file.parent_path());
    QImage strip(size * count, size, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                strip.setPixel(i * size + x, y, qRgb(10 * (i + 1), 10 * (i + 1), 10 * (i + 1)));
    for (int i = 0; i < count; ++i)
        strip.setPixel(i * size, 0, qRgb(255, 0, 255));
    // A failing ASSERT here leaves only this helper, and the test goes on.
    ASSERT_TRUE(strip.save(QString::fromStdString(file.string()), "BMP"));
}

// The middle pixel lies away from the magenta corner, so it shows the square's grey.
QRgb centre(const QPixmap& p) {
    return p.toImage().pixel(p.width() / 2, p.height() / 2);
}

} // namespace

// Three 24-pixel squares make a 72 by 24 strip that splits into three 24 by 24 parts. Part 2 is
// grey 30.
TEST(SkinImages, MagentaIsTransparentAndAStripIsCutIntoSquares) {
    TempDir dir;
    writeStrip(dir / "default/Go.bmp", 3, 24);
    const QImage image = LoadSkinBitmap(SkinFiles(dir.path(), "default"), "Go.bmp");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "magenta";
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
    EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(10, 10, 10));
    const std::vector<QPixmap> parts = splitStrip(image);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2].size(), QSize(24, 24));
    EXPECT_EQ(QColor(centre(parts[2])), QColor(30, 30, 30));
    EXPECT_TRUE(LoadSkinBitmap(SkinFiles(dir.path(), "default"), "TaskBar.bmp").isNull()) << "in no skin";
}

TEST(SkinImages, ASkinWithFewerTabIconsIsCompletedFromTheBuiltInOnes) {
    std::vector<QPixmap> builtIn;
    // Each built-in icon's green channel holds its index, so the origin of every merged icon is
    // visible.
    for (int i = 0; i < kTabStateIcons; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor(200, i, 0));
        builtIn.push_back(p);
    }
    // A count of 0 writes no file, so the loaded image is null and all icons come from the
    // built-in set. Otherwise the first count icons come from the skin, and a twelfth image is
    // dropped so that eleven icons remain.
    for (int count : {0, 1, 8, 9, 10, 11, 12}) {
        TempDir dir;
        if (count > 0)
            writeStrip(dir / "mine/TaskBar.bmp", count);
        const std::vector<QPixmap> icons =
            mergeTabIcons(splitStrip(LoadSkinBitmap(SkinFiles(dir.path(), "mine"), "TaskBar.bmp")), builtIn);
        ASSERT_EQ(icons.size(), 11u) << count;
        for (int i = 0; i < 11; ++i) {
            const QColor expected =
                i < count ? QColor(10 * (i + 1), 10 * (i + 1), 10 * (i + 1)) : QColor(200, i, 0);
            EXPECT_EQ(QColor(centre(icons[static_cast<std::size_t>(i)])), expected)
                << count << " images, icon " << i;
        }
    }
}
