/*
 * Answers the toolkit's translation lookups for the engine's page-menu texts from the program's
 * own string table. Each lookup is matched against a fixed table by exact context and source text.
 * A match gives a string id, and translate returns that string only when the language file has it
 * or the interface is the built-in language. Otherwise it returns an empty string, so the lookup
 * goes on to other translators.
 */
#include "lang/qt/PageMenuTranslator.h"

#include "lang/Lang.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <cstring>

namespace tarnel {

namespace {

// One recognised engine text: the translation context it is looked up under, its exact English
// source, and the program's string id for it.
struct Entry {
    const char* context;
    const char* source;
    int id;
};

// Source texts as the engine writes them (Qt WebEngine 6).
constexpr const char* kMenu = "RenderViewContextMenuQt";
constexpr const char* kPage = "QWebEnginePage";
// An entry matches only when both context and source agree, so the same words under another
// context are not translated.
constexpr Entry kEntries[] = {
    {kMenu, "Back", str::kPageBack},
    {kMenu, "Forward", str::kPageForward},
    {kMenu, "Reload", str::kPageReload},
    {kMenu, "Cut", str::kPageCut},
    {kMenu, "Copy", str::kPageCopy},
    {kMenu, "Paste", str::kPagePaste},
    {kMenu, "Undo", str::kPageUndo},
    {kMenu, "Redo", str::kPageRedo},
    {kMenu, "Select all", str::kPageSelectAll},
    {kMenu, "Paste and match style", str::kPagePasteAndMatchStyle},
    {kMenu, "Open link in new window", str::kPageOpenLinkInNewWindow},
    {kMenu, "Open link in new tab", str::kPageOpenLinkInNewTab},
    {kMenu, "Copy link address", str::kPageCopyLinkAddress},
    {kMenu, "Save link", str::kPageSaveLink},
    {kMenu, "Copy image", str::kPageCopyImage},
    {kMenu, "Copy image address", str::kPageCopyImageAddress},
    {kMenu, "Save image", str::kPageSaveImage},
    {kMenu, "Copy media address", str::kPageCopyMediaAddress},
    {kMenu, "Show controls", str::kPageShowControls},
    {kMenu, "Loop", str::kPageLoop},
    {kMenu, "Save media", str::kPageSaveMedia},
    {kMenu, "Inspect", str::kPageInspect},
    {kMenu, "Exit full screen", str::kPageExitFullScreen},
    {kMenu, "Save page", str::kPageSavePage},
    {kMenu, "View page source", str::kPageViewSource},
    {kPage, "Open link in this window", str::kPageOpenLinkHere},
    {kPage, "Open link in new background tab", str::kPageOpenLinkInBackground},
    {kPage, "Stop", str::kPageStop},
    {kPage, "Reload and Bypass Cache", str::kPageReloadBypassCache},
    {kPage, "Unselect", str::kPageUnselect},
    {kPage, "Close Page", str::kPageClosePage},
    {kPage, "Toggle Mute", str::kPageToggleMute},
    {kPage, "Toggle Play/Pause", str::kPageTogglePlay},
};

} // namespace

PageMenuTranslator::PageMenuTranslator(bool builtinLanguage, QObject* parent)
    : QTranslator(parent), builtinLanguage_(builtinLanguage) {}

// A linear scan that compares both strings byte for byte, so case and punctuation must match
// exactly. For example ("QWebEnginePage", "Stop") gives str::kPageStop, while
// ("RenderViewContextMenuQt", "Stop") gives 0.
int PageMenuTranslator::stringIdFor(const char* context, const char* sourceText) {
    if (!context || !sourceText)
        return 0;
    for (const Entry& e : kEntries)
        if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
            return e.id;
    return 0;
}

// The disambiguation and plural count are ignored, since each entry has a single form.
QString PageMenuTranslator::translate(const char* context, const char* sourceText, const char*, int) const {
    const int id = stringIdFor(context, sourceText);
    if (id == 0)
        return {};
    // Text from the language file wins whenever it exists; without it, the built-in string is used
    // only when builtinLanguage_ is set.
    if (Lang::instance().languageString(id) || builtinLanguage_)
        return LangString(id);
    // An empty QString means no answer, so the toolkit tries the other installed translators and
    // finally falls back to the engine's English source.
    return {};
}

} // namespace tarnel
