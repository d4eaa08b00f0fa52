/*
 * Builds the options dialog: a list of page titles on the left drives a stack of option pages on
 * the right. The constructor reloads several keys from the settings file, then adds each page;
 * every page loads its values from the shared SettingsStore and is translated. accept() lets every
 * page apply into the store and writes to the file only the keys that differ from a snapshot taken
 * just before.
 */
#include "frame/qt/OptionsDialog.h"

#include "app/qt/GeneralProp.h"
#include "app/qt/StartProp.h"
#include "app/qt/TarnelApp.h"
#include "frame/qt/ConfirmProp.h"
#include "frame/qt/DialogButtons.h"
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

OptionsDialog::OptionsDialog(CTarnelApp& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowTitle(QStringLiteral("Tarnel 选项"));
    setObjectName(QStringLiteral("DialogOptions"));
    list_ = new QListWidget(this);
    list_->setMaximumWidth(160);
    stack_ = new QStackedWidget(this);
    auto* buttons = makeOkCancelButtons(this);
    // List row i shows stack page i only because addPage adds to both widgets in the same order.
    connect(list_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);

    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addWidget(stack_, 1);
    auto* col = new QVBoxLayout(this);
    col->addLayout(row, 1);
    col->addWidget(buttons);

    // The folder keys are read from the file again each time the dialog opens.
    SettingsStore& s = app_.settings();
    // This reload must come before the pages are added, because addPage makes each page load from
    // the store at once.
    for (SettingKey k :
         {SettingKey::SkinPath, SettingKey::GroupPath, SettingKey::DefaultDir, SettingKey::DefaultDirSort,
          SettingKey::ImagePath, SettingKey::StartupMode, SettingKey::FavPath, SettingKey::UseDefaultFavPath,
          SettingKey::LinkPath, SettingKey::UseDefaultLinkPath})
        s.reload(app_.settingsFile(), k);

    addPage(new GeneralProp(app_.layout()));
    addPage(new StartProp(app_.registry()));
    addPage(new WindowProp);
    addPage(new TabProp);
    addPage(new TabStyleProp);
    addPage(new ConfirmProp);
    TranslateDialog(this, "DialogOptions");
    list_->setCurrentRow(0);
}

void OptionsDialog::showPage(int i) {
    // Out-of-range indexes are ignored, so the current page stays as it is.
    if (i >= 0 && i < pageCount())
        list_->setCurrentRow(i);
}

void OptionsDialog::addPage(OptionsPage* page) {
    pages_.push_back(page);
    // The page reads the store here, so it shows values as they stand when it is added.
    page->load(app_.settings());
    // The page's section may rename it through its "Caption", which lands in the window title.
    page->setWindowTitle(page->title());
    TranslateDialog(page, page->languageSection());
    list_->addItem(page->windowTitle());
    stack_->addWidget(page);
}

void OptionsDialog::accept() {
    SettingsStore& s = app_.settings();
    // A copy of the store taken before any page applies; writeChanged compares against it so that
    // only the differing keys reach the file.
    SettingsStore before = s;
    for (OptionsPage* p : pages_) {
        p->apply(s);
        // commitExtra runs right after each page's apply and before the file is written.
        p->commitExtra();
    }
    s.writeChanged(app_.settingsFile(), before);
    // The base accept closes the dialog only after the file has been written.
    QDialog::accept();
}

} // namespace tarnel
