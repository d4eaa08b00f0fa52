/*
 * Turns skin bitmap files into the images the bars use: it loads them with a colour key made
 * transparent, cuts strips into square images, and merges skin tab icons with built-in ones.
 */
#include "chrome/qt/SkinImages.h"

namespace tarnel {

QImage LoadSkinBitmap(const SkinFiles& skin, const std::string& file) {
    const std::optional<std::filesystem::path> path = skin.find(file);
    if (!path)
        return {};
    QImage image(QString::fromStdString(path->string()));
    if (image.isNull())
        return {};
    // Converted to ARGB32 so each scan line is an array of QRgb; only the colour bits are
    // compared, whatever the alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

std::vector<QPixmap> splitStrip(const QImage& strip) {
    std::vector<QPixmap> out;
    if (strip.isNull())
        return out;
    const int side = strip.height();
    // A strip 24 high and 120 wide gives five 24×24 images; a remainder narrower than the height
    // is dropped.
    for (int x = 0; x + side <= strip.width(); x += side)
        out.push_back(QPixmap::fromImage(strip.copy(x, 0, side, side)));
    return out;
}

std::vector<QPixmap> mergeTabIcons(const std::vector<QPixmap>& fromSkin,
                                   const std::vector<QPixmap>& builtIn) {
    std::vector<QPixmap> icons(kTabStateIcons);
    const int own = tabIconsFromSkin(static_cast<int>(fromSkin.size()));
    for (int i = 0; i < kTabStateIcons; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Entries below own come from the skin and the rest from builtIn, with a null pixmap where
        // builtIn is short.
        icons[at] = i < own ? fromSkin[at] : (at < builtIn.size() ? builtIn[at] : QPixmap());
    }
    return icons;
}

} // namespace tarnel
