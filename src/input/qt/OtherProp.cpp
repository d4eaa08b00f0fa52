/*
 * Builds the page for the show/hide hot key and the key set, and applies a new hot key at once
 * through KeyboardFeature rather than waiting for the options to be saved. load fills the key
 * field from the stored key and modifiers. updateHotKey reads the field, asks KeyboardFeature to
 * take the chord or clear it, and reports the outcome in a message box. shown_ holds the chord
 * last shown or taken, which the field goes back to when an empty key is declined.
 */
#include "input/qt/OtherProp.h"

#include "input/qt/KeyboardFeature.h"
#include "input/qt/QtKeys.h"
#include "lang/StringIds.h"
#include "lang/qt/LangUi.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

using namespace keys;

COtherProp::COtherProp(KeyboardFeature& keyboard, bool hotKeysSupported, QWidget* parent)
    : OptionsPage(parent), keyboard_(keyboard) {
    auto* hotKeyBox = new QGroupBox(QStringLiteral("隐藏/显示 Tarnel 的热键"), this);
    setCtrlId(hotKeyBox, 1900);
    hotKey_ = new QKeySequenceEdit(hotKeyBox);
    setCtrlId(hotKey_, 1283);
    // One chord only: the field would otherwise wait for a sequence of up to four.
    connect(hotKey_, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& s) {
        // A second chord is dropped by resetting the field to its first. The resulting one-chord
        // sequence passes this test, so the reset does not repeat.
        if (s.count() > 1)
            hotKey_->setKeySequence(QKeySequence(s[0]));
    });
    auto* update = new QPushButton(QStringLiteral("更新"), hotKeyBox);
    setCtrlId(update, 1284);
    connect(update, &QPushButton::clicked, this, &COtherProp::updateHotKey);
    auto* row = new QHBoxLayout;
    row->addWidget(hotKey_, 1);
    row->addWidget(update);
    auto* hotKeyLayout = new QVBoxLayout(hotKeyBox);
    hotKeyLayout->addLayout(row);
    // Without desktop hot keys, the field and button are disabled and a note is shown, while the
    // key-set list below stays usable.
    if (!hotKeysSupported) {
        // Wayland and similar desktops give no program a key of the whole desktop.
        auto* note = new QLabel(LangString(str::kHotKeyUnsupported), hotKeyBox);
        note->setObjectName(QStringLiteral("hotKeyUnsupported"));
        note->setWordWrap(true);
        hotKeyLayout->addWidget(note);
        hotKey_->setEnabled(false);
        update->setEnabled(false);
    }

    auto* keySetLabel = new QLabel(QStringLiteral("快捷键方案:"), this);
    setCtrlId(keySetLabel, 1901);
    QComboBox* keySet = addCombo(1902, {QStringLiteral("Tarnel 快捷键"), QStringLiteral("常见浏览器的快捷键")},
                                 SettingKey::KeyPreset);
    auto* keySetRow = new QHBoxLayout;
    keySetRow->addWidget(keySetLabel);
    keySetRow->addWidget(keySet, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hotKeyBox);
    layout->addLayout(keySetRow);
    layout->addStretch(1);
}

void COtherProp::load(const SettingsStore& s) {
    OptionsPage::load(s);
    // A stored key of 0 means no hot key, and the modifiers are read only together with a key.
    const int key = s.integer(SettingKey::ShowHideKey);
    showChord(key ? KeyChord{key, static_cast<unsigned>(s.integer(SettingKey::ShowHideModifiers))} : KeyChord{});
}

void COtherProp::showChord(KeyChord chord) {
    shown_ = chord;
    if (chord.empty())
        hotKey_->clear();
    else
        hotKey_->setKeySequence(QKeySequence(qtkeys::combinationOf(chord)));
}

void COtherProp::updateHotKey() {
    const QKeySequence sequence = hotKey_->keySequence();
    // An empty field means removing the key, so it is confirmed first. On No, the field shows the
    // held chord again.
    if (sequence.isEmpty()) {
        if (LangMessageBox(this, str::kConfirmEmptyHotKey, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Question) == QMessageBox::Yes) {
            keyboard_.clearHotKey();
            shown_ = {};
        } else {
            showChord(shown_);
        }
        return;
    }
    // Only the first chord counts. chordOf gives an empty chord for a Meta combination or an
    // unnameable key; that case is reported like a taken key without calling changeHotKey, and
    // shown_ keeps the held chord.
    const KeyChord chord = qtkeys::chordOf(sequence[0]);
    if (!chord.empty() && keyboard_.changeHotKey(chord)) {
        shown_ = chord;
        LangMessageBox(this, str::kHotKeyRegistered, QMessageBox::Ok, QMessageBox::Information);
    } else {
        LangMessageBox(this, str::kHotKeyTaken, QMessageBox::Ok, QMessageBox::Warning);
    }
}

} // namespace tarnel
