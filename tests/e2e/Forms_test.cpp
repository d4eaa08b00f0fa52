// Saving a served form and filling it back, by the program's keys, on the real engine.
#include "app/SettingsStore.h"
#include "app/qt/TarnelApp.h"
#include "base/CommandIds.h"
#include "frame/qt/ChildFrame.h"
#include "frame/qt/MainFrame.h"
#include "support/qt/EngineAppTest.h"
#include "support/qt/LocalHttpServer.h"
#include "tools/FormStore.h"
#include "view/qt/WebEngineControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarnel;
using tarnel::test::clickElement;
using tarnel::test::evalMainWorld;
using tarnel::test::LocalHttpServer;
using tarnel::test::TempDir;
using tarnel::test::waitUntil;

namespace {

// Drives the form-saving and form-filling commands end to end on a live web engine, against a page
// served by a local HTTP server. The fixture fills the page the way a user would: clicks and key
// presses go through the main window to the page's render widget, and results are read back with
// JavaScript in the page's main world. Each test saves with Alt+1 and fills with Alt+Q, then
// checks the status bar, the files under the profile's User directory, and the requests the server
// received. Modal dialogs are answered from single-shot timers, because running a command blocks
// inside the dialog's own event loop. The form has six fields a user can edit, plus two hidden
// inputs; the hidden ones must never be saved.
const char* kForm = R"(<html><head><title>Form</title></head><body>
<form action='/sent.html' method=get>
<input id=user name=user><input id=pass name=pass type=password>
<textarea id=note name=note></textarea>
<input type=radio name=size id=s1 value=s><input type=radio name=size id=s2 value=m>
<input type=radio name=size id=s3 value=l>
<input type=checkbox name=agree id=agree>
<select name=country id=country><option>a<option>b<option>c</select>
<input type=hidden name=token value=t><input type=hidden name=requestSubmit value=r>
<input type=submit id=go>
</form>
<script>var changes = 0; document.addEventListener('change', function () { ++changes; }, true);</script>
</body></html>)";

class Forms : public tarnel::test::EngineAppTest {
  protected:
    void SetUp() override {
        // Pages are registered before the base SetUp runs, so they are already served when the
        // application starts.
        server_.serve("/form.html", kForm);
        server_.serve("/sent.html", "<html><title>Sent</title>sent</html>");
        EngineAppTest::SetUp();
    }
    // Input goes to the view's focus proxy, the widget that actually takes keys for the page, not
    // to the view itself.
    QWidget* pageWidget() { return frame_->activeChild()->control().view()->focusProxy(); }
    // Keys as the window system delivers them: to the main window, which hands them to its focus.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Activating the window and focusing the page on every press keeps a dialog from an
        // earlier step from taking the key.
        frame_->activateWindow();
        pageWidget()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(frame_->windowHandle(), key, mods);
    }
    void type(const QString& id, const QString& text) {
        // The click alone can land before the page reacts, so the wait checks that the page itself
        // reports this element as focused before any key is sent.
        clickElement(frame_, id);
        ASSERT_TRUE(
            waitUntil([&] { return evalMainWorld(page(), "document.activeElement.id").toString() == id; }));
        frame_->activateWindow();
        pageWidget()->setFocus(Qt::OtherFocusReason);
        // Each character goes through the window as a key click. A newline becomes Return, which
        // adds a line break in the textarea. Other characters go through toLatin1, so only Latin-1
        // text types correctly.
        for (QChar c : text) {
            if (c == '\n')
                QTest::keyClick(frame_->windowHandle(), Qt::Key_Return);
            else
                QTest::keyClick(frame_->windowHandle(), c.toLatin1());
        }
    }
    QWebEnginePage* page() { return frame_->activeWebPage(); }
    QString js(const QString& code) { return evalMainWorld(page(), code).toString(); }
    QString statusText() {
        // Returns an empty string when the frame has no statusText label, so a wait on the text
        // just keeps polling.
        auto* said = frame_->findChild<QLabel*>("statusText");
        return said ? said->text() : QString();
    }
    // What the form shows, as one text.
    QString shown() {
        // Joins the eight values in a fixed order. An empty, untouched form reads as three empty
        // strings, four false flags and index 0.
        return js("[user.value, pass.value, note.value, s1.checked, s2.checked, s3.checked, agree.checked,"
                  " country.selectedIndex].join('|')");
    }
    // Fills the form as a person does: typing, clicks, and the select box by keys.
    void fillByHand() {
        type("user", "ann");
        type("pass", "hunter2");
        // The C++ literal holds a real newline and also a backslash followed by n, so the saved
        // file has to tell the two apart.
        type("note", "line1\nx\\ny");
        clickElement(frame_, "s3");
        clickElement(frame_, "agree");
        // The select box is set by script, and the trailing 1 gives the evaluation a plain value
        // to return.
        evalMainWorld(page(), "country.selectedIndex = 2; 1");
        ASSERT_TRUE(waitUntil([&] { return shown() == "ann|hunter2|line1\nx\\ny|false|false|true|true|2"; }))
            << shown().toStdString();
    }
    // The store keys its sections by the form page's full URL. The tests use this string both to
    // look for the INI section header and to read values back.
    std::string section() const { return server_.url("/form.html").toStdString(); }

    LocalHttpServer server_;
};

int modeOf(const std::filesystem::path& p) {
    struct stat st {};
    // Returns only the permission bits, for example 0600 for a file only its owner can read and
    // write, or -1 when stat fails.
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

} // namespace

TEST_F(Forms, SavedFormComesBackAfterAReload) {
    ASSERT_TRUE(load(server_.url("/form.html")));
    ASSERT_NO_FATAL_FAILURE(fillByHand());
    // Nothing kept yet: filling is not offered.
    EXPECT_FALSE(frame_->commands().state(cmd::FillForm).enabled);
    press(Qt::Key_1, Qt::AltModifier);
    // The count of 6 covers user, pass, note, size, agree and country. The two hidden inputs are
    // left out.
    ASSERT_TRUE(waitUntil([&] { return statusText() == QStringLiteral("表单数据保存计数:6"); }))
        << statusText().toStdString();
    const auto file = dir_ / "User" / "FormData.ini";
    const std::string text = TempDir::readFile(file);
    EXPECT_NE(text.find("[" + section() + "]"), std::string::npos) << text;
    // In the file, the newline is stored as backslash-n and the typed backslash is doubled, so the
    // note reads back exactly as typed.
    EXPECT_NE(text.find("note=line1\\nx\\\\ny"), std::string::npos) << text;
    // The radio group is stored by the position of its checked button: s3 is the third button, so
    // its index is 2.
    EXPECT_NE(text.find("size=2"), std::string::npos) << text;
    EXPECT_EQ(text.find("token"), std::string::npos) << text; // hidden fields are not kept
    EXPECT_EQ(modeOf(file), 0600);

    // Reloading clears the form, which proves that the values seen after the fill come from the
    // store and not from the page.
    ASSERT_TRUE(load(server_.url("/form.html")));
    ASSERT_EQ(shown(), "|||false|false|false|false|0");
    EXPECT_TRUE(frame_->commands().state(cmd::FillForm).enabled);
    press(Qt::Key_Q, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return shown() == "ann|hunter2|line1\nx\\ny|false|false|true|true|2"; }))
        << shown().toStdString();
    EXPECT_EQ(statusText(), QStringLiteral("表单数据填充计数: 6"));
    // At least 6 change events must reach the page's capture listener, one per filled field, so
    // the page's own scripts see the fill.
    EXPECT_GE(js("String(changes)").toInt(), 6); // the page heard of each change
    // Without auto-submit the form stays on the page.
    QTest::qWait(300);
    EXPECT_EQ(server_.requestCountWithPrefix("/sent.html"), 0);
}

TEST_F(Forms, MasterPasswordSealsTheDataAndAutoSubmitSendsTheForm) {
    // The master password is set in the form data dialog.
    bool set = false;
    // runCommand blocks while the dialog runs, so the timer is the only way to act on it. Checking
    // the class name keeps the timer from acting on some other modal window.
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || QString(dialog->metaObject()->className()) != "tarnel::DialogFormData")
            return;
        // This inner timer is armed before the button is clicked, because the click opens the
        // password prompt modally and does not return until the prompt closes. The timer then
        // fires inside the prompt's event loop.
        QTimer::singleShot(200, [&] {
            QWidget* prompt = QApplication::activeModalWidget();
            auto* field = prompt ? prompt->findChild<QLineEdit*>() : nullptr;
            if (!field)
                return;
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("m4ster"));
            QTest::keyClick(field, Qt::Key_Return);
            // set becomes true only when every widget was found and the password was entered, so
            // the assertion after runCommand catches any missing step.
            set = true;
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>("masterPassword"), Qt::LeftButton);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frame_->runCommand(cmd::FormDataSetup);
    ASSERT_TRUE(set);
    const std::string verifier = app_->settingsFile().readString("Settings", "FormMainPwd");
    // The settings keep only an Argon2id verifier for the master password, and the check requires
    // the verifier to start with its $argon2id$ prefix.
    EXPECT_EQ(verifier.rfind("$argon2id$", 0), 0u) << verifier;

    ASSERT_TRUE(load(server_.url("/form.html")));
    ASSERT_NO_FATAL_FAILURE(fillByHand());
    press(Qt::Key_1, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return statusText() == QStringLiteral("表单数据保存计数:6"); }));
    const auto file = dir_ / "User" / "FormData.ini";
    const auto keyFile = FormStore::keyFileFor(file);
    // The data file, the key file and the main settings file are searched together, so a secret
    // stored in plain text in any of them fails the test.
    const std::string onDisk = TempDir::readFile(file) + TempDir::readFile(keyFile) +
                               TempDir::readFile(dir_ / "User" / "Tarnel.ini");
    for (const char* secret : {"hunter2", "ann", "line1", "m4ster"})
        EXPECT_EQ(onDisk.find(secret), std::string::npos) << secret;
    EXPECT_EQ(modeOf(keyFile), 0600);
    {
        // What another reader of the profile gets: nothing without the master password.
        FormStore reader(file);
        EXPECT_TRUE(reader.locked());
        EXPECT_FALSE(reader.value(section(), "pass", false));
        EXPECT_FALSE(reader.unlock("master"));
        ASSERT_TRUE(reader.unlock("m4ster"));
        EXPECT_EQ(reader.value(section(), "pass", false).value_or(""), "hunter2");
        // Auto-submit is turned on through this reader, and the scope ends before the page is
        // loaded again.
        ASSERT_TRUE(reader.setAutoSubmit(section(), true));
    }

    // The program holds the opened key for the run: the fill asks nothing, and sends the form.
    ASSERT_TRUE(load(server_.url("/form.html")));
    press(Qt::Key_Q, Qt::AltModifier);
    // The form uses GET, so the fill's submit shows up as one request to /sent.html carrying the
    // query string.
    ASSERT_TRUE(waitUntil([&] { return server_.requestCountWithPrefix("/sent.html") == 1; }));
    const QString sent = server_.requestedWithPrefix("/sent.html").join(' ');
    // Each field is sent with its submitted value, not its index: the third radio button sends l,
    // an unchecked-value checkbox sends on, and the select sends the text of its third option, c.
    EXPECT_TRUE(sent.contains("user=ann") && sent.contains("pass=hunter2") && sent.contains("size=l") &&
                sent.contains("agree=on") && sent.contains("country=c"))
        << sent.toStdString();
}

TEST_F(Forms, AFillPasswordGuardsItsForm) {
    {
        FormStore store(dir_ / "User" / "FormData.ini");
        // The store is filled directly and closed at the end of the block, before the page loads.
        ASSERT_TRUE(store.save(section(), {{"user", "bob"}}, true, false));
        ASSERT_TRUE(store.setFillPassword(section(), "open sesame"));
    }
    ASSERT_TRUE(load(server_.url("/form.html")));
    // A wrong password is said and fills nothing.
    QString said;
    // The outer timer types into the password prompt. The inner timer is armed first, because
    // pressing Return opens the error message box modally.
    QTimer::singleShot(200, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        auto* field = prompt ? prompt->findChild<QLineEdit*>() : nullptr;
        if (!field)
            return;
        QTimer::singleShot(300, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said = box->text();
                box->accept();
            }
        });
        QTest::keyClicks(field, QStringLiteral("guess"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    press(Qt::Key_Q, Qt::AltModifier);
    // Waits, for up to 5 seconds, until the message text has been read and every modal window has
    // closed.
    ASSERT_TRUE(waitUntil([&] { return !said.isEmpty() && !QApplication::activeModalWidget(); }, 5000));
    EXPECT_EQ(said, QStringLiteral("密码错误."));
    // Allows time for any fill that should not happen before the field is checked.
    QTest::qWait(300);
    EXPECT_EQ(js("user.value"), "");

    QTimer::singleShot(200, [&] {
        QWidget* prompt = QApplication::activeModalWidget();
        if (auto* field = prompt ? prompt->findChild<QLineEdit*>() : nullptr) {
            QTest::keyClicks(field, QStringLiteral("open sesame"));
            QTest::keyClick(field, Qt::Key_Return);
        }
    });
    press(Qt::Key_Q, Qt::AltModifier);
    // The second try uses the password that was stored, and the fill is given up to 8 seconds.
    EXPECT_TRUE(waitUntil([&] { return js("user.value") == "bob"; }, 8000));
}
