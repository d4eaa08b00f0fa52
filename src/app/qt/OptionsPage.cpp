/*
 * Keeps a list of bindings between controls and settings keys. Each add or bind helper creates a
 * control, tags it with a control id and records a binding. load fills every control from the
 * store and records what it then shows; apply writes only keys whose control now shows something
 * else. A value a control cannot represent therefore survives an untouched OK. If apply runs
 * without a load, every recorded value is an invalid QVariant and every key is written.
 * tableMismatches checks the bindings against the settings table.
 */
#include "app/qt/OptionsPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringDecoder>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace tarnel {

void OptionsPage::setCtrlId(QWidget* w, int id) {
    // Kept as the dynamic property "ctrlId" on the widget.
    w->setProperty("ctrlId", id);
}

QCheckBox* OptionsPage::addCheck(int ctrlId, const QString& text, SettingKey key) {
    auto* box = new QCheckBox(text, this);
    setCtrlId(box, ctrlId);
    // Each binding sets exactly one control pointer. load, controlValue and apply test them in the
    // order check, text, combo, spin, and treat anything else as radios.
    bindings_.push_back({key, box, nullptr, nullptr, nullptr, nullptr, false, {}});
    return box;
}

QLineEdit* OptionsPage::addText(int ctrlId, SettingKey key) {
    auto* edit = new QLineEdit(this);
    // The default length limit would cut a long stored value.
    edit->setMaxLength(std::numeric_limits<int>::max());
    setCtrlId(edit, ctrlId);
    bindings_.push_back({key, nullptr, edit, nullptr, nullptr, nullptr, false, {}});
    return edit;
}

void OptionsPage::bindRadios(QButtonGroup* group, SettingKey key) {
    bindings_.push_back({key, nullptr, nullptr, group, nullptr, nullptr, false, {}});
}

QComboBox* OptionsPage::addCombo(int ctrlId, const QStringList& items, SettingKey key) {
    auto* combo = new QComboBox(this);
    combo->addItems(items);
    setCtrlId(combo, ctrlId);
    bindings_.push_back({key, nullptr, nullptr, nullptr, combo, nullptr, false, {}});
    return combo;
}

QComboBox* OptionsPage::addDataCombo(int ctrlId, const std::vector<std::pair<QString, int>>& items,
                                     SettingKey key) {
    auto* combo = new QComboBox(this);
    for (const auto& [text, value] : items)
        combo->addItem(text, value);
    setCtrlId(combo, ctrlId);
    bindings_.push_back({key, nullptr, nullptr, nullptr, combo, nullptr, true, {}});
    return combo;
}

QSpinBox* OptionsPage::addSpin(int ctrlId, SettingKey key) {
    const SettingDef& def = settingDef(key);
    auto* spin = new QSpinBox(this);
    // An Int key without a range gets the full int range, so any stored integer loads without
    // being clamped.
    if (def.ranged)
        spin->setRange(def.min, def.max);
    else
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setCtrlId(spin, ctrlId);
    bindings_.push_back({key, nullptr, nullptr, nullptr, nullptr, spin, false, {}});
    return spin;
}

QString OptionsPage::storedText(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    // Files written on a Chinese system hold the legacy encoding; shown decoded, kept as bytes until edited.
    QStringDecoder legacy("GB18030");
    // The decoder is invalid when the Qt build lacks that encoding; the UTF-8 result, with
    // replacement characters, is shown instead.
    if (!legacy.isValid())
        return text;
    return legacy.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Gives a value that can be compared with the snapshot: a bool for a check box, an invalid
// QVariant for a data list with nothing selected, and -1 for a radio group with none checked.
QVariant OptionsPage::controlValue(const Binding& b) {
    if (b.check)
        return b.check->checkState() == Qt::Checked;
    if (b.text)
        return b.text->text();
    if (b.combo && b.byData)
        return b.combo->currentIndex() < 0 ? QVariant() : b.combo->currentData();
    if (b.combo)
        return b.combo->currentIndex();
    if (b.spin)
        return b.spin->value();
    return b.radios->checkedId();
}

void OptionsPage::load(const SettingsStore& s) {
    for (Binding& b : bindings_) {
        // Text keys are never read as integers.
        const int value = b.text ? 0 : s.integer(b.key);
        if (b.check) {
            b.check->setChecked(value != 0);
        } else if (b.text) {
            b.text->setText(storedText(s.text(b.key)));
        } else if (b.combo && b.byData) {
            // A value the list does not name (any command may be stored) is shown as itself.
            int at = b.combo->findData(value);
            if (at < 0) {
                // For example, a stored 57 that the list lacks gets an appended item "57" carrying
                // 57. It is selected and is written back only if the user chooses another entry.
                b.combo->addItem(QString::number(value), value);
                at = b.combo->count() - 1;
            }
            b.combo->setCurrentIndex(at);
        } else if (b.combo) {
            // No entry rather than a wrong one for a value the list does not offer.
            b.combo->setCurrentIndex(value >= 0 && value < b.combo->count() ? value : -1);
        } else if (b.spin) {
            // QSpinBox clamps to its range. The snapshot holds the clamped value, so an untouched
            // box does not write the clamp.
            b.spin->setValue(value);
        } else if (QAbstractButton* r = b.radios->button(value)) {
            r->setChecked(true);
        }
        b.shown = controlValue(b);
    }
}

void OptionsPage::apply(SettingsStore& s) {
    for (const Binding& b : bindings_) {
        const QVariant now = controlValue(b);
        if (now == b.shown)
            continue; // untouched: the stored value stays, whatever the control could show of it
        if (b.check)
            s.set(b.key, b.check->isChecked() ? 1 : 0);
        else if (b.text)
            s.set(b.key, b.text->text().toStdString());
        else if (b.combo && b.byData)
            s.set(b.key, b.combo->currentData().toInt());
        else if (b.combo)
            s.set(b.key, b.combo->currentIndex());
        else if (b.spin)
            s.set(b.key, b.spin->value());
        else if (b.radios->checkedId() >= 0)
            s.set(b.key, b.radios->checkedId());
    }
}

namespace {
// The values a control offers, in order.
std::vector<int> offered(QAbstractButton* check, QButtonGroup* radios, QComboBox* combo, bool byData) {
    std::vector<int> out;
    if (check)
        out = {0, 1};
    else if (radios)
        for (QAbstractButton* b : radios->buttons())
            out.push_back(radios->id(b));
    else if (combo)
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(byData ? combo->itemData(i).toInt() : i);
    // Sorted so that tableMismatches can use binary_search.
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

QStringList OptionsPage::tableMismatches() const {
    QStringList out;
    for (const Binding& b : bindings_) {
        const SettingDef& def = settingDef(b.key);
        const QString name = QString::fromUtf8(def.name);
        if (b.text) {
            // Text boxes are checked only for the type of their key.
            if (!def.isText())
                out << name + QStringLiteral(": text box on a number");
            continue;
        }
        if (def.isText()) {
            out << name + QStringLiteral(": number control on text");
            continue;
        }
        if (b.spin)
            continue; // its range is the row's
        const std::vector<int> values = offered(b.check, b.radios, b.combo, b.byData);
        for (int v : values)
            if (!def.allows(v))
                out << name + QStringLiteral(": offers %1").arg(v);
        // A list or radio group is the whole set of choices; a check box may stand for two of them.
        if (def.type == SettingType::Choice && !b.check)
            for (int v : def.choices)
                if (!std::binary_search(values.begin(), values.end(), v))
                    out << name + QStringLiteral(": misses %1").arg(v);
    }
    return out;
}

} // namespace tarnel
