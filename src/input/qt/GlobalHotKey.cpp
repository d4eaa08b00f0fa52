/*
 * Grabs one key chord on the X server's root window and reports its presses as a Qt signal. grab
 * converts the chord's virtual key to a keysym, finds a keycode carrying it, and grabs that
 * keycode once for each Caps Lock and Num Lock combination, recording every grab in grabbed_. The
 * native event filter, installed only when an X11 connection exists, matches key presses against
 * keycode_ and modifiers_ while anything is held, and release ungrabs each recorded combination.
 */
#include "input/qt/GlobalHotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tarnel {

using namespace keys;

namespace {

// Null whenever the application is not running on X11, which is what supported reports.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // The root of the first screen, or 0 when the server lists no screens.
    return it.rem ? it.data->root : 0;
}

// The X keysym of a virtual-key code.
std::uint32_t keysymOf(int key) {
    // Letters map to the lowercase ASCII keysyms, so LetterA + 2 gives 'c'.
    if (key >= vk::LetterA && key <= vk::LetterA + 25)
        return 'a' + static_cast<std::uint32_t>(key - vk::LetterA);
    // A digit's virtual-key code is passed through unchanged as its keysym.
    if (key >= vk::Digit0 && key <= vk::Digit0 + 9)
        return static_cast<std::uint32_t>(key);
    // The F keys have consecutive keysyms, so F1 + 3 gives 0xffbe + 3.
    if (key >= vk::F1 && key <= vk::F1 + 23)
        return 0xffbe + static_cast<std::uint32_t>(key - vk::F1);
    switch (key) {
    case vk::Tab:
        return 0xff09;
    case vk::Enter:
        return 0xff0d;
    case vk::Escape:
        return 0xff1b;
    case vk::Home:
        return 0xff50;
    case vk::Left:
        return 0xff51;
    case vk::Up:
        return 0xff52;
    case vk::Right:
        return 0xff53;
    case vk::Down:
        return 0xff54;
    case vk::PageUp:
        return 0xff55;
    case vk::PageDown:
        return 0xff56;
    case vk::End:
        return 0xff57;
    case vk::NumpadMultiply:
        return 0xffaa;
    case vk::NumpadAdd:
        return 0xffab;
    case vk::NumpadSubtract:
        return 0xffad;
    case vk::NumpadDivide:
        return 0xffaf;
    case vk::OemPlus:
        return '=';
    case vk::OemMinus:
        return '-';
    case vk::OemTilde:
        return '`';
    // Any key not listed yields 0, which makes grab fail.
    default:
        return 0;
    }
}

std::uint8_t keycodeOf(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // Fetches the keysym table for every keycode the server knows, from min_keycode to
    // max_keycode.
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count)),
        nullptr);
    if (!map)
        return 0;
    std::uint8_t found = 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int perCode = map->keysyms_per_keycode;
    // Takes the first keycode whose row holds the keysym in any column; 0 means none, as also
    // returned when the mapping could not be read.
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < perCode && !found; ++j)
            if (syms[i * perCode + j] == keysym)
                found = static_cast<std::uint8_t>(first + i);
    // The xcb reply is malloc'ed and owned by the caller.
    std::free(map);
    return found;
}

constexpr std::uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

} // namespace

GlobalHotKey::GlobalHotKey(QObject* parent) : QObject(parent) {
    if (supported())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey() {
    release();
}

bool GlobalHotKey::supported() {
    return connection() != nullptr;
}

bool GlobalHotKey::grab(KeyChord chord) {
    // Releasing first means a failed grab leaves no key held.
    release();
    xcb_connection_t* c = connection();
    const std::uint32_t sym = keysymOf(chord.key);
    if (!c || !sym)
        return false;
    const std::uint8_t code = keycodeOf(c, sym);
    if (!code)
        return false;
    std::uint16_t mods = 0;
    if (chord.mods & kShift)
        mods |= XCB_MOD_MASK_SHIFT;
    if (chord.mods & kCtrl)
        mods |= XCB_MOD_MASK_CONTROL;
    if (chord.mods & kAlt)
        mods |= XCB_MOD_MASK_1;
    const xcb_window_t root = rootWindow(c);
    // Caps Lock and Num Lock count as modifiers to the server: grab every combination of them.
    bool refused = false;
    for (std::uint16_t lock : kLockMasks) {
        // Each grab is checked synchronously, so a refusal shows up at once as an error.
        xcb_void_cookie_t cookie = xcb_grab_key_checked(c, 1, root, mods | lock, code, XCB_GRAB_MODE_ASYNC,
                                                        XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            std::free(error);
            refused = true;
            break;
        }
        // Only grabs the server accepted are recorded, so release ungrabs exactly those.
        grabbed_.push_back({code, static_cast<std::uint16_t>(mods | lock)});
    }
    keycode_ = code;
    modifiers_ = mods;
    // A refusal of any lock combination releases the ones already taken, so the chord is held
    // completely or not at all.
    if (refused) {
        release();
        return false;
    }
    return true;
}

void GlobalHotKey::release() {
    xcb_connection_t* c = connection();
    if (c && !grabbed_.empty()) {
        const xcb_window_t root = rootWindow(c);
        for (const Grab& g : grabbed_)
            xcb_ungrab_key(c, g.keycode, root, g.modifiers);
        xcb_flush(c);
    }
    grabbed_.clear();
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (grabbed_.empty() || type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit of response_type marks events sent by other clients; masking it lets those
    // count as key presses too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    // Only Shift, Control and Mod1 are compared, so a press with Caps Lock or Num Lock on still
    // matches.
    constexpr std::uint16_t kChordMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    if (key->detail != keycode_ || (key->state & kChordMask) != modifiers_)
        return false;
    emit pressed();
    return true;
}

} // namespace tarnel
