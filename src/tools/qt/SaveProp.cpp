/*
 * Builds the saving options page: one group holding a format combo and five check boxes. addCombo
 * and addCheck each take a numeric control id and a SettingKey, so every control is tied to one
 * setting; the group box and the label get ids through withCtrlId.
 */
#include "tools/qt/SaveProp.h"

#include "lang/qt/LangUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnel {

CSaveProp::CSaveProp(QWidget* parent) : OptionsPage(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* group = withCtrlId(new QGroupBox(QStringLiteral("自动保存"), this), 2000);
    auto* g = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    row->addWidget(withCtrlId(new QLabel(QStringLiteral("格式:"), group), 2001));
    // This combo is bound to AutoSave, so the order of these six entries is the order of the
    // format choices; reordering them changes which format a stored value picks.
    row->addWidget(addCombo(1175,
                            {QStringLiteral("Whole Web Page(.htm, .html)"), QStringLiteral("Whole Web Page(.mht)"),
                             QStringLiteral("Original Page HTML"), QStringLiteral("Save Whole Content"),
                             QStringLiteral("Web Page HTML"), QStringLiteral("Text File(.txt)")},
                            SettingKey::AutoSave),
                   1);
    g->addLayout(row);
    g->addWidget(addCheck(1176, QStringLiteral("按日期保存到文件夹"), SettingKey::SavePageByDate));
    g->addWidget(addCheck(1177, QStringLiteral("按页面标题命名"), SettingKey::NameByTitle));
    g->addWidget(addCheck(1178, QStringLiteral("按网站分类保存"), SettingKey::CateWithSite));
    g->addWidget(addCheck(1179, QStringLiteral("按网站分类保存图片"), SettingKey::ImgCateWithSite));
    g->addWidget(addCheck(1180, QStringLiteral("显示自动分类保存对话框"), SettingKey::ShowSortSaveDlg));
    layout->addWidget(group);
    // The stretch keeps the group at the top of the page when the dialog is taller than the
    // controls.
    layout->addStretch(1);
}

} // namespace tarnel
