#pragma once
#include <QUrl>
#include <string_view>

class QMimeData;

namespace tarnel {

// The address the engine loads for a text: the one parse every navigation of a page goes through.
QUrl urlToLoad(std::string_view text);

// Whether a dropped text (or address list) would load a refused scheme once parsed as the engine parses it.
bool loadsRefusedScheme(std::string_view text);
// A drop is refused when any address it carries would, and, with withText, its plain text too.
bool dropLoadsRefusedScheme(const QMimeData* mime, bool withText);

} // namespace tarnel
