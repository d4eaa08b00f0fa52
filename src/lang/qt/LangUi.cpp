/*
 * Applies the program-wide Lang layer to Qt widgets and menus. TranslateDialog sets the caption,
 * then recurses through child widgets and translates each one carrying an integer "ctrlId"
 * property. TranslateMenu and TranslateMenuBar walk menus depth-first: a path of action positions
 * keys popup texts, and command actions are keyed by the integer in their data. Each entry point
 * returns at once while the layer is off, so the built-in texts stay. The remaining helpers build
 * message boxes, command names, button texts and file-dialog filters from string-table texts.
 */
#include "lang/qt/LangUi.h"

#include "base/CommandTable.h"

#include "lang/Lang.h"
#include "lang/StringIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace tarnel {

namespace {

// Language files write Windows line ends; Qt widgets want plain line feeds.
QString displayText(const std::string& text) {
    QString out = QString::fromStdString(text);
    // "\r\n" is replaced first so each pair becomes one line feed; the later CR pass would
    // otherwise turn a pair into two line feeds.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

void refillCombo(QComboBox* combo, const std::vector<std::string>& items) {
    // Programmatic refills must not look like user choices to the dialog's handlers.
    const QSignalBlocker block(combo);
    // The selection is restored by position, so a translated list must keep the built-in item
    // order.
    const int selected = combo->currentIndex();
    combo->clear();
    for (const auto& item : items)
        combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(selected);
}

void translateControl(QWidget* widget, const std::string& section, const Lang& lang) {
    bool ok = false;
    // Widgets with no integer "ctrlId" property are left untouched.
    const int id = widget->property("ctrlId").toInt(&ok);
    if (!ok)
        return;
    const auto translation = lang.translateControl(section, id);
    if (!translation)
        return;
    if (translation->isList) {
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            refillCombo(combo, translation->items);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count() && i < static_cast<int>(translation->items.size()); ++i)
                tabs->setTabText(i, QString::fromStdString(translation->items[static_cast<std::size_t>(i)]));
        return;
    }
    const QString text = displayText(translation->text);
    // Widgets other than labels, buttons and group boxes receive no text.
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
}

void translateChildren(QWidget* parent, const std::string& section, const Lang& lang) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Other windows (nested dialogs, popups) translate themselves with their own sections.
        if (!widget || widget->isWindow())
            continue;
        translateControl(widget, section, lang);
        translateChildren(widget, section, lang);
    }
}

void translateMenuLevel(QMenu* menu, const std::string& section, std::vector<int>& path, const Lang& lang) {
    const QList<QAction*> actions = menu->actions();
    // Positions count separators too (they are skipped, not renumbered), so a popup key such as
    // "X2" refers to the third action, separator or not.
    for (int position = 0; position < actions.size(); ++position) {
        QAction* action = actions[position];
        if (action->isSeparator())
            continue;
        if (QMenu* submenu = action->menu()) {
            // The position is pushed before the popup lookup and popped after the recursion, so
            // every sibling sees the same prefix.
            path.push_back(position);
            if (auto text = lang.menuPopupText(section, path))
                action->setText(QString::fromStdString(*text));
            translateMenuLevel(submenu, section, path, lang);
            path.pop_back();
            continue;
        }
        bool ok = false;
        // Actions whose data holds no integer keep their text.
        const int commandId = action->data().toInt(&ok);
        if (!ok)
            continue;
        if (auto text = lang.menuCommandText(section, commandId))
            action->setText(QString::fromStdString(*text));
    }
}

} // namespace

void TranslateDialog(QWidget* dialog, const std::string& section) {
    const Lang& lang = Lang::instance();
    if (!dialog || !lang.LanguageActive())
        return;
    if (auto caption = lang.dialogCaption(section))
        dialog->setWindowTitle(QString::fromStdString(*caption));
    translateChildren(dialog, section, lang);
}

void TranslateMenu(QMenu* menu, const std::string& section) {
    const Lang& lang = Lang::instance();
    if (!menu || !lang.LanguageActive())
        return;
    std::vector<int> path;
    translateMenuLevel(menu, section, path, lang);
}

void TranslateMenuBar(QMenuBar* bar) {
    const Lang& lang = Lang::instance();
    if (!bar || !lang.LanguageActive())
        return;
    const QList<QAction*> buttons = bar->actions();
    for (int position = 0; position < buttons.size(); ++position) {
        QMenu* menu = buttons[position]->menu();
        if (!menu)
            continue;
        if (auto text = lang.menuBarText(position))
            buttons[position]->setText(QString::fromStdString(*text));
        // The bar is the root of the path: item k of button p is "X<p>X<k>", never the bar's own "X<k>".
        std::vector<int> path{position};
        translateMenuLevel(menu, "MenuMain", path, lang);
    }
}

QString CommandName(int id) {
    if (id == 0)
        return LangString(str::kNoCommand);
    const auto translated = Lang::instance().menuCommandText("MenuMain", id);
    // With no translation, the built-in command name from the command table is used.
    if (!translated)
        return QString::fromStdString(commandName(id));
    // Keeps the text before the first tab, which drops the shortcut part, and removes "&".
    // Example: "打开(&O)\tCtrl+O" gives "打开(O)".
    QString name = QString::fromStdString(*translated).section(QLatin1Char('\t'), 0, 0);
    name.remove(QLatin1Char('&'));
    return name;
}

QString CommandButtonText(int id) {
    QString name = CommandName(id);
    // A button shows no mnemonic: "后退(B)" becomes "后退", "选项(W)..." becomes "选项".
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // This needs more than 3 characters ending in "(X)" with an ASCII X. Example: "后退(B)" has size
    // 5 with '(' at 2 and 'B' at 3, so 3 characters are chopped, leaving "后退".
    if (name.size() > 3 && name.endsWith(QLatin1Char(')')) && name[name.size() - 3] == QLatin1Char('(') &&
        name[name.size() - 2].unicode() < 0x80)
        name.chop(3);
    return name.trimmed();
}

QString LangFileFilter(int id) {
    QStringList filters;
    // The text alternates description and patterns at each "|"; a trailing unpaired part is
    // dropped. Example: "文本文件(*.txt)|*.txt;*.log" gives "文本文件 (*.txt *.log)".
    const QStringList parts = LangString(id).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(
            parts[i].section(QLatin1Char('('), 0, 0).trimmed(),
            QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

QString LangString(int id) {
    return displayText(Lang::instance().LoadLangString(id));
}

QMessageBox::StandardButton LangMessageBox(QWidget* parent, int id, QMessageBox::StandardButtons buttons,
                                           QMessageBox::Icon icon) {
    QMessageBox box(icon, LangString(str::kAppTitle), LangString(id), buttons, parent);
    // Plain text, so a "<" in a translated message is shown as written and not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace tarnel
