/*
 * A dialog that starts from a bit mask and gives one back, with one check box per clean kind laid
 * out two to a row. Box i stands for cleanKinds()[i] and is checked when the mask has that kind's
 * bit. mask() rebuilds the mask from the boxes.
 */
#include "tools/qt/DialogCleanAll.h"

#include "frame/qt/DialogButtons.h"
#include "lang/qt/LangUi.h"
#include "tools/CleanKinds.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnel {

namespace {
// In the order of the kinds.
constexpr const char* kNames[] = {"缓存",       "Cookies",    "表单数据",    "历史",
                                  "地址栏列表", "关键字列表", "撤销关闭列表"};
} // namespace

DialogCleanAll::DialogCleanAll(int mask, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("全部清除"));
    auto* layout = new QVBoxLayout(this);
    auto* group = withCtrlId(new QGroupBox(QStringLiteral("选择清除项目"), this), 1347);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] =
            withCtrlId(new QCheckBox(QString::fromUtf8(kNames[i]), group), 1340 + static_cast<int>(i));
        boxes_[i]->setObjectName(QStringLiteral("clean%1").arg(i));
        boxes_[i]->setChecked(mask & cleanKinds()[i].bit);
        // Box i goes to row i / 2, column i % 2. For example, the sixth box (i = 5) lands in row
        // 2, column 1, and the seventh stands alone in row 3.
        grid->addWidget(boxes_[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    auto* all = withCtrlId(new QPushButton(QStringLiteral("全选(&A)"), this), 1348);
    all->setObjectName(QStringLiteral("selectAll"));
    auto* none = withCtrlId(new QPushButton(QStringLiteral("不选(&N)"), this), 1349);
    none->setObjectName(QStringLiteral("selectNone"));
    for (QPushButton* b : {all, none}) {
        // Keeps these two buttons from becoming the default, so Enter does not select all or none.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : boxes_)
            b->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : boxes_)
            b->setChecked(false);
    });
    row->addStretch();
    row->addWidget(makeOkCancelButtons(this));
    layout->addLayout(row);
    TranslateDialog(this, "DialogCleanAll");
}

// Starts from zero and ORs in each checked kind's bit. Bits in the constructor's mask that belong
// to none of the seven kinds are therefore not returned.
int DialogCleanAll::mask() const {
    int mask = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked())
            mask |= cleanKinds()[i].bit;
    return mask;
}

} // namespace tarnel
