#pragma once
#include "chrome/SkinFiles.h"

#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

namespace tarnel {

// A skin image: the chosen skin's file, else the default skin's, with magenta (255, 0, 255) made
// transparent. A null image when neither skin has the file or it does not load.
QImage LoadSkinBitmap(const SkinFiles& skin, const std::string& file);
// A strip of square images side by side (each as wide as the strip is high), cut into its images.
std::vector<QPixmap> splitStrip(const QImage& strip);
// The tab bar's eleven state icons: the skin's from the first, then the built-in ones for the rest.
std::vector<QPixmap> mergeTabIcons(const std::vector<QPixmap>& fromSkin, const std::vector<QPixmap>& builtIn);

} // namespace tarnel
