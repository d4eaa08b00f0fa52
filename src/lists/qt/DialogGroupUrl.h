#pragma once
#include "lists/GroupEntry.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarnel {

// "群组子项": edits one group member: name, address, whether it opens with its group and, optionally, a
// download-control scheme of its own.
class DialogGroupUrl : public QDialog {
    Q_OBJECT
  public:
    // defaultFlags: the program's download-control flags, shown while the member has no scheme of its own.
    DialogGroupUrl(const GroupEntry& entry, bool nameRequired, int defaultFlags, QWidget* parent = nullptr);

    // The member as edited: the address without leading blanks, flags -1 without a scheme of its own.
    GroupEntry entry() const;

    static std::optional<GroupEntry> edit(QWidget* parent, const GroupEntry& entry, bool nameRequired,
                                          int defaultFlags);

  private:
    void updateState();
    QString trimmedAddress() const;

    bool nameRequired_ = false;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QCheckBox* open_ = nullptr;
    QCheckBox* ownScheme_ = nullptr;
    // images, sounds, videos, scripts, ActiveX, Java
    std::array<QCheckBox*, 6> boxes_{};
    QPushButton* ok_ = nullptr;
};

} // namespace tarnel
