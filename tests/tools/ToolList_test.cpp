/*
 * Checks the parts behind external tools. ToolList stores ExternalTool entries in the [ExUtils]
 * section of an IniDocument, PluginFile reads plugin.ini files and their script pages, and
 * ToolLaunchPlan turns an entry and the current address into a launch. DownloadHandOff picks a
 * download manager and builds its arguments, and MailAddress builds mailto links. The context()
 * helper supplies the program folder, environment lookup and program test, so launch planning runs
 * without the real environment.
 */
#include "tools/DownloadHandOff.h"
#include "tools/MailAddress.h"
#include "tools/PluginFile.h"
#include "tools/ToolLaunch.h"
#include "tools/ToolList.h"

#include "platform/IniDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnel;
using tarnel::test::TempDir;

TEST(ToolList, RoundTripWritesOnlyWhatIsSetAndReplacesTheSection) {
    // A stale name9 and an unrelated [Other] section show that save rewrites [ExUtils] as a whole
    // and leaves other sections alone.
    IniDocument ini =
        IniDocument::parse("[ExUtils]\r\nname1=old\r\ncmds1=x\r\nname9=stale\r\n[Other]\r\nk=v\r\n");
    const std::vector<ExternalTool> tools = {
        {"Editor", "\"/usr/bin/gedit\"", "$current_url", "/tmp/", true, true, false},
        {"--", "", "", "", false, false, false},
        {"Plugin", "/p/x/plugin.ini", "", "", false, false, true},
    };
    ToolList::save(ini, tools);
    const std::string text = ini.serialize();
    // Keys are numbered from 1; an empty value (para2) or a false flag (sta3) is not written, and
    // name9 is gone because the section was replaced.
    EXPECT_EQ(text.find("name9"), std::string::npos);
    EXPECT_EQ(text.find("para2"), std::string::npos);
    EXPECT_EQ(text.find("sta3"), std::string::npos);
    // The third entry sets only its last flag, written as run3=1.
    EXPECT_NE(text.find("run3=1"), std::string::npos);
    EXPECT_NE(text.find("k=v"), std::string::npos);
    std::vector<ExternalTool> back = ToolList::load(IniDocument::parse(text));
    ASSERT_EQ(back.size(), 3u);
    // The stored quotes come off when read, as every value of the file.
    EXPECT_EQ(back[0].command, "/usr/bin/gedit");
    back[0].command = tools[0].command;
    // With the quote difference undone, every field must match the saved entries.
    EXPECT_EQ(back, tools);
    // An entry named "--" reads back as a separator.
    EXPECT_TRUE(back[1].separator());
    // Reading stops at the first index without a name.
    EXPECT_EQ(ToolList::load(IniDocument::parse("[ExUtils]\nname1=a\nname3=c\n")).size(), 1u);
}

TEST(PluginFile, KindByFileNameTypeAndModule) {
    struct Case {
        std::string file, type, module;
        PluginKind kind;
    } cases[] = {
        {"plugin.ini", "BUTTON", "SCRIPT", PluginKind::Script},
        {"Plugin.INI", "kvplugin_button", "exe", PluginKind::Program},
        {"plugin.ini", "BUTTON", "DLL", PluginKind::None},
        {"plugin.ini", "MENU", "SCRIPT", PluginKind::None},
        {"other.ini", "BUTTON", "SCRIPT", PluginKind::None},
    };
    for (const Case& c : cases) {
        const IniDocument ini =
            IniDocument::parse("[General]\nType=" + c.type + "\nModuleType=" + c.module + "\n");
        // kindOf needs a file named plugin.ini, Type BUTTON or kvplugin_button, and ModuleType
        // SCRIPT or EXE, each matched without regard to case; any other combination gives None.
        EXPECT_EQ(PluginFile::kindOf("/p/x/" + c.file, ini), c.kind) << c.file << c.type << c.module;
    }
    const IniDocument ini = IniDocument::parse(
        "[General]\nType=BUTTON\nModuleType=SCRIPT\nName=Zoom\nFileName=zoom.js\nIcon=a.ico\nHotIcon=b.ico\n"
        "Comments=one\\ntwo\n");
    const PluginInfo info = PluginFile::read("/p/plugin.ini", ini);
    EXPECT_EQ(info.name, "Zoom");
    EXPECT_EQ(info.fileName, "zoom.js");
    // With both Icon and HotIcon set, icon takes HotIcon, and a literal backslash-n in Comments
    // becomes a real line break.
    EXPECT_EQ(info.icon, "b.ico");
    EXPECT_EQ(info.comments, "one\ntwo");
}

TEST(PluginFile, ScriptParser) {
    using L = PluginScript::Language;
    struct Case {
        std::string text;
        bool ok;
        L language;
        std::string code;
    } cases[] = {
        {"<script language=\"JavaScript\">a()</SCRIPT>", true, L::JavaScript, "a()"},
        {"// note\n<script type='text/jscript'>b()\n</script> tail", true, L::JScript, "b()\n"},
        {"<SCRIPT LANGUAGE=VBScript>MsgBox 1</script>", true, L::VBScript, "MsgBox 1"},
        {"<!-- x --><script>c()</script>", true, L::JavaScript, "c()"},
        {"<script language=javascript>no end", false, L::JavaScript, ""},
        {"alert(1)", false, L::JavaScript, ""},
        {"<b>text</b></script>", false, L::JavaScript, ""},
    };
    for (const Case& c : cases) {
        // parseScript skips comments or text before the first script element and reads the
        // language from a language or type attribute, quoted or not, in any case. The body up to
        // the closing tag is returned. With no attribute the language is JavaScript, and an
        // unclosed element, plain text or a lone closing tag gives nullopt.
        const auto s = PluginFile::parseScript(c.text);
        ASSERT_EQ(s.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s->language, c.language) << c.text;
            EXPECT_EQ(s->code, c.code) << c.text;
        }
    }
}

TEST(PluginFile, ImportTakesAtMost250PluginFoldersAndSkipsDefault) {
    TempDir dir;
    const std::string plugin = "[General]\r\nType=BUTTON\r\nModuleType=SCRIPT\r\nName=P\r\nFileName=p.js\r\n";
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d", i);
        TempDir::writeFile(dir / name / "plugin.ini", plugin);
    }
    TempDir::writeFile(dir / "Default" / "plugin.ini", plugin);
    TempDir::writeFile(dir / "aaa-not" / "plugin.ini", "[General]\r\nType=OTHER\r\n");
    TempDir::writeFile(dir / "aab-empty" / "readme.txt", "x");
    const auto found = PluginFile::importable(dir.path());
    // Of 300 numbered folders only the first 250 are returned, in name order. Default, aaa-not
    // (another Type) and aab-empty (no plugin.ini) all sort before p000, so front() being p000
    // shows all three were skipped.
    ASSERT_EQ(found.size(), 250u);
    EXPECT_EQ(found.front(), dir / "p000" / "plugin.ini");
    EXPECT_EQ(found.back(), dir / "p249" / "plugin.ini");
}

namespace {
// TOOLS is the only variable that resolves, and any path without ".txt" counts as a program.
ToolLaunchPlan::Context context() {
    ToolLaunchPlan::Context c;
    c.programFolder = "/opt/tarnel/";
    c.environment = [](const std::string& name) -> std::optional<std::string> {
        if (name == "TOOLS")
            return "/opt/tools";
        return std::nullopt;
    };
    c.isProgram = [](const std::string& path) { return path.find(".txt") == std::string::npos; };
    return c;
}
} // namespace

TEST(ToolLaunch, CommandResolution) {
    struct Case {
        std::string command, resolved;
    } cases[] = {
        {"\"/usr/bin/tool\"", "/usr/bin/tool"},
        {"./bin/helper", "/opt/tarnel/bin/helper"},
        {".\\helper", "/opt/tarnel/helper"},
        {"%TOOLS%/x", "/opt/tools/x"},
        {"%NOPE%/x", "%NOPE%/x"},
        {"a%TOOLS%", "a%TOOLS%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolLaunchPlan::resolveCommand(c.command, context()), c.resolved) << c.command;
}

TEST(ToolLaunch, TheAddressIsOneArgumentWhateverItHolds) {
    const std::string address = "http://h.example/a b\"c;rm -rf ~ $(x)?q=1&r=2";
    ExternalTool tool{
        "T", "/usr/bin/tool", "--new \"two words\" $current_url --at=$current_url", "", false, false, false};
    const ToolLaunch l = ToolLaunchPlan::plan(tool, address, context());
    ASSERT_EQ(l.kind, ToolLaunch::Kind::Program);
    EXPECT_EQ(l.program, "/usr/bin/tool");
    EXPECT_EQ(l.workingFolder, "/usr/bin/");
    // Parameters are split into words with quotes grouping, and $current_url is then replaced
    // inside each word, so the address is never split or reparsed. The working folder defaults to
    // the program's folder, ending in '/'.
    EXPECT_EQ(l.arguments, (std::vector<std::string>{"--new", "two words", address, "--at=" + address}));
    // A local page is handed over as its path.
    EXPECT_EQ(ToolLaunchPlan::plan(tool, "file:///home/u/My%20Docs/a.htm", context()).arguments[2],
              "/home/u/My Docs/a.htm");
    // A file address naming another host stays an address instead of becoming a path.
    EXPECT_EQ(ToolLaunchPlan::pageArgument("file://otherhost/x"), "file://otherhost/x");
    // Without a page the address is empty; the folder of the entry wins when it has two characters.
    tool.folder = "/w";
    const ToolLaunch none = ToolLaunchPlan::plan(tool, "", context());
    EXPECT_EQ(none.arguments[2], "");
    EXPECT_EQ(none.workingFolder, "/w");
    // Auto-start runs the program alone.
    EXPECT_TRUE(ToolLaunchPlan::plan(tool, address, context(), true).arguments.empty());
}

TEST(ToolLaunch, PluginsDocumentsAndEntriesThatRunNothing) {
    TempDir dir;
    TempDir::writeFile(dir / "s" / "plugin.ini",
                       "[General]\nType=BUTTON\nModuleType=SCRIPT\nFileName=s.js\n");
    TempDir::writeFile(dir / "e" / "plugin.ini", "[General]\nType=BUTTON\nModuleType=EXE\nFileName=run.sh\n");
    const auto ctx = context();
    ExternalTool script{"S", "\"" + (dir / "s" / "plugin.ini").string() + "\"", "", "", true, false, false};
    // A command pointing at a plugin.ini, quoted or not, launches the plugin it describes: a
    // script plugin gives the FileName beside the ini, and an EXE plugin becomes a program.
    const ToolLaunch s = ToolLaunchPlan::plan(script, "http://x/", ctx);
    EXPECT_EQ(s.kind, ToolLaunch::Kind::Script);
    EXPECT_EQ(s.scriptFile, (dir / "s" / "s.js").string());
    // With auto-start set, a script plugin plans nothing while the EXE plugin still starts.
    EXPECT_EQ(ToolLaunchPlan::plan(script, "http://x/", ctx, true).kind, ToolLaunch::Kind::Nothing);
    ExternalTool program{"E", (dir / "e" / "plugin.ini").string(), "", "", true, false, false};
    const ToolLaunch p = ToolLaunchPlan::plan(program, "", ctx, true);
    EXPECT_EQ(p.kind, ToolLaunch::Kind::Program);
    EXPECT_EQ(p.program, (dir / "e" / "run.sh").string());
    ExternalTool document{"D", "/home/u/notes.txt", "", "", false, false, false};
    // notes.txt fails the context's program test, so it is opened rather than run.
    EXPECT_EQ(ToolLaunchPlan::plan(document, "", ctx).kind, ToolLaunch::Kind::Open);
    for (const ExternalTool& nothing : {ExternalTool{"--", "/bin/x", "", "", false, false, false},
                                        ExternalTool{"Empty", "  ", "", "", false, false, false}})
        EXPECT_EQ(ToolLaunchPlan::plan(nothing, "", ctx).kind, ToolLaunch::Kind::Nothing) << nothing.name;
}

TEST(DownloadHandOff, MonitoredTypes) {
    const std::string types = ".ZIP;.RAR;.EXE";
    struct Case {
        std::string address;
        std::string list;
        bool ctrl;
        bool monitored;
    } cases[] = {
        {"http://h/a.zip", types, false, true},           {"http://h/a.ZIP", types, false, true},
        {"http://h/setup.exe", ".ZIP .EXE", false, true}, {"http://h/a.zi", types, false, false},
        {"http://h/a.zipx", types, false, false},         {"http://h/a.zip", types, true, false},
        {"http://h/a.zip", ".zip;.rar", false, false},    {"nodot", types, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadHandOff::IsMonitoredDownload(c.address, c.list, c.ctrl), c.monitored) << c.address;
}

TEST(DownloadHandOff, ManagerFileAndItsCommandLine) {
    const IniDocument ini = IniDocument::parse(
        "[DownManager]\nManagerIndex=2\nMonitorFileType=.ISO\nN1=wget\nS1=wget -- \"%URL%\"\nN2=mine\n"
        "S2=/usr/bin/get --dir=\"%SAVE%\" %URL%\n");
    const DownManagerConfig c = DownloadHandOff::read(ini);
    EXPECT_EQ(c.names, (std::vector<std::string>{"wget", "mine"}));
    EXPECT_EQ(c.monitorTypes, ".ISO");
    // ManagerIndex picks a numbered N/S pair, so command() returns S2.
    EXPECT_EQ(c.command(), "/usr/bin/get --dir=\"%SAVE%\" %URL%");
    const std::string address = "http://h/a b.iso?x=\"1\"&y=$(id)";
    // The command line is split into words before %SAVE% and %URL% are filled. The folder with a
    // space and the address with quotes and $(id) each stay one argument, and the quotes round
    // %SAVE% go with the split.
    EXPECT_EQ(DownloadHandOff::commandFor(c.command(), address, "/home/u/Down loads/"),
              (std::vector<std::string>{"/usr/bin/get", "--dir=/home/u/Down loads/", address}));
    // A chosen manager without a command line is no choice.
    EXPECT_EQ(DownloadHandOff::read(IniDocument::parse("[DownManager]\nManagerIndex=1\nN1=x\n")).index, 0);
    // A blank command line gives no arguments at all.
    EXPECT_TRUE(DownloadHandOff::commandFor("  ", address, "/").empty());
}

TEST(MailAddress, SubjectAndBodyAreEncodedAsValues) {
    // Subject and body are percent-encoded as values, so &, :, /, ?, = and # cannot end a field;
    // UTF-8 bytes and CR LF are encoded too.
    EXPECT_EQ(MailAddress::linkMail("A&B", "http://h/p?a=1&b=2#f"),
              "mailto:?subject=A%26B&body=http%3A%2F%2Fh%2Fp%3Fa%3D1%26b%3D2%23f");
    EXPECT_EQ(MailAddress::linkMail("两 行\r\n", ""), "mailto:?subject=%E4%B8%A4%20%E8%A1%8C%0D%0A&body=");
    // For a local file the title is ignored and the decoded path is used. Otherwise a plain title
    // gets .htm, and a title that is an address gives its last path segment.
    EXPECT_EQ(MailAddress::subjectFor("file:///home/u/My%20a.htm", "t"), "/home/u/My a.htm");
    EXPECT_EQ(MailAddress::subjectFor("http://h/x", "News"), "News.htm");
    EXPECT_EQ(MailAddress::subjectFor("http://h/x", "http://h:80/dir/page/"), "page.htm");
}
