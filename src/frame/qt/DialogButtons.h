#pragma once

class QDialog;
class QDialogButtonBox;

namespace tarnel {

// "确定" and "取消" wired to accept and reject, carrying the standard button ids 1 and 2 so a language file
// retitles them in every dialog.
QDialogButtonBox* makeOkCancelButtons(QDialog* dialog);

} // namespace tarnel
