#include "frame/qt/OptionsDialog.h"

#include "app/qt/GeneralProp.h"
#include "app/qt/StartProp.h"
#include "app/qt/TarnelApp.h"
#include "chrome/qt/DialogButtons.h"
#include "frame/qt/ConfirmProp.h"
#include "frame/qt/TabProp.h"
#include "frame/qt/TabStyleProp.h"
#include "frame/qt/WindowProp.h"

#include "lang/qt/LangUi.h"
#include <QDialogButtonBox>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarnel {

void OptionsPage::setCtrlId(QWidget* w, int id) {
    w->setProperty("ctrlId", id);
}

QCheckBox* OptionsPage::addCheck(int ctrlId, const QString& text, SettingKey key) {
    auto* box = new QCheckBox(text, this);
    setCtrlId(box, ctrlId);
    bindings_.push_back({key, box, nullptr, nullptr, nullptr, nullptr, false});
    return box;
}

QLineEdit* OptionsPage::addText(int ctrlId, SettingKey key) {
    auto* edit = new QLineEdit(this);
    setCtrlId(edit, ctrlId);
    bindings_.push_back({key, nullptr, edit, nullptr, nullptr, nullptr, false});
    return edit;
}

void OptionsPage::bindRadios(QButtonGroup* group, SettingKey key) {
    bindings_.push_back({key, nullptr, nullptr, group, nullptr, nullptr, false});
}

QComboBox* OptionsPage::addCombo(int ctrlId, const QStringList& items, SettingKey key) {
    auto* combo = new QComboBox(this);
    combo->addItems(items);
    setCtrlId(combo, ctrlId);
    bindings_.push_back({key, nullptr, nullptr, nullptr, combo, nullptr, false});
    return combo;
}

QComboBox* OptionsPage::addDataCombo(int ctrlId, const std::vector<std::pair<QString, int>>& items,
                                     SettingKey key) {
    auto* combo = new QComboBox(this);
    for (const auto& [text, value] : items)
        combo->addItem(text, value);
    setCtrlId(combo, ctrlId);
    bindings_.push_back({key, nullptr, nullptr, nullptr, combo, nullptr, true});
    return combo;
}

QSpinBox* OptionsPage::addSpin(int ctrlId, int minimum, int maximum, SettingKey key) {
    auto* spin = new QSpinBox(this);
    spin->setRange(minimum, maximum);
    setCtrlId(spin, ctrlId);
    bindings_.push_back({key, nullptr, nullptr, nullptr, nullptr, spin, false});
    return spin;
}

void OptionsPage::load(const SettingsStore& s) {
    for (const Binding& b : bindings_) {
        if (b.check)
            b.check->setChecked(s.flag(b.key));
        else if (b.text)
            b.text->setText(QString::fromStdString(s.text(b.key)));
        else if (b.combo && b.byData)
            b.combo->setCurrentIndex(std::max(0, b.combo->findData(s.integer(b.key))));
        else if (b.combo)
            b.combo->setCurrentIndex(
                s.integer(b.key) >= 0 && s.integer(b.key) < b.combo->count() ? s.integer(b.key) : 0);
        else if (b.spin)
            b.spin->setValue(s.integer(b.key));
        else if (QAbstractButton* r = b.radios->button(s.integer(b.key)))
            r->setChecked(true);
    }
}

void OptionsPage::apply(SettingsStore& s) {
    for (const Binding& b : bindings_) {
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

OptionsDialog::OptionsDialog(CTarnelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowTitle(QStringLiteral("Tarnel 选项"));
    setObjectName(QStringLiteral("DialogOptions"));
    list_ = new QListWidget(this);
    list_->setMaximumWidth(160);
    stack_ = new QStackedWidget(this);
    auto* buttons = makeOkCancelButtons(this);
    connect(list_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);

    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addWidget(stack_, 1);
    auto* col = new QVBoxLayout(this);
    col->addLayout(row, 1);
    col->addWidget(buttons);

    // The folder keys are read from the file again each time the dialog opens.
    SettingsStore& s = app_.settings();
    for (SettingKey k :
         {SettingKey::SkinPath, SettingKey::GroupPath, SettingKey::DefaultDir, SettingKey::DefaultDirSort,
          SettingKey::ImagePath, SettingKey::StartupMode, SettingKey::FavPath, SettingKey::UseDefaultFavPath,
          SettingKey::LinkPath, SettingKey::UseDefaultLinkPath})
        s.reload(app_.settingsFile(), k);

    addPage(new GeneralProp(app_.layout()));
    addPage(new StartProp);
    addPage(new WindowProp);
    addPage(new TabProp);
    addPage(new TabStyleProp);
    addPage(new ConfirmProp);
    TranslateDialog(this, "DialogOptions");
    list_->setCurrentRow(0);
}

void OptionsDialog::showPage(int i) {
    if (i >= 0 && i < pageCount())
        list_->setCurrentRow(i);
}

void OptionsDialog::addPage(OptionsPage* page) {
    pages_.push_back(page);
    page->load(app_.settings());
    TranslateDialog(page, page->languageSection());
    list_->addItem(page->title());
    stack_->addWidget(page);
}

void OptionsDialog::accept() {
    SettingsStore& s = app_.settings();
    SettingsStore before = s;
    for (OptionsPage* p : pages_) {
        p->apply(s);
        p->commitExtra();
    }
    s.writeChanged(app_.settingsFile(), before);
    QDialog::accept();
}

} // namespace tarnel
