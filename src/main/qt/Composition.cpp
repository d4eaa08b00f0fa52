/*
 * Builds the program's main frame and registers its features, whose addition order is the order
 * their commands are bound and their hooks run. Two pairs of features are wired together before
 * the frame takes them: the search feature reads and rewrites the address input's typed-address
 * list through two callbacks, and the skin reloads whenever the tool bar rebuilds its buttons.
 * prepareTarnelProcess must run before the QApplication is made, as main does.
 */
#include "main/qt/Composition.h"

#include "app/qt/TarnelApp.h"
#include "chrome/qt/FrameBars.h"
#include "chrome/qt/LanguageFeature.h"
#include "chrome/qt/SkinFeature.h"
#include "chrome/qt/StatusPane.h"
#include "chrome/qt/ToolBarFeature.h"
#include "chrome/qt/TrayIcon.h"
#include "filter/qt/BlockedImageScheme.h"
#include "filter/qt/FilterController.h"
#include "frame/qt/MainFrame.h"
#include "frame/qt/PageCommandBinder.h"
#include "input/qt/DragFeature.h"
#include "input/qt/GestureFeature.h"
#include "input/qt/KeyboardFeature.h"
#include "lists/qt/AddressInput.h"
#include "lists/qt/FavoritesFeature.h"
#include "lists/qt/GroupController.h"
#include "lists/qt/HistoryFeature.h"
#include "lists/qt/ProxyFeature.h"
#include "lists/qt/SearchFeature.h"
#include "lists/qt/SidePanelsFeature.h"
#include "tools/qt/CollectorFeature.h"
#include "tools/qt/DownloadFeature.h"
#include "tools/qt/FormFeature.h"
#include "tools/qt/LinkListWindow.h"
#include "tools/qt/PageSaveFeature.h"
#include "tools/qt/PrivacyFeature.h"
#include "tools/qt/ToolsFeature.h"
#include "view/qt/ProgramScheme.h"

namespace tarnel {

void prepareTarnelProcess() {
    CTarnelApp::prepareProcess();
    ProgramScheme::registerScheme();
    BlockedImageScheme::registerScheme();
}

// Features are registered before the frame is returned, so the application object only receives a
// fully composed frame.
AppFrame* makeMainFrame(CTarnelApp& app) {
    auto* frame = new CMainFrame(app);
    registerFeatures(*frame);
    return frame;
}

void registerFeatures(CMainFrame& frame) {
    // The collector first: every later feature may write to its log from its first hook on.
    frame.addFeature(std::make_unique<CollectorFeature>(frame));
    frame.addFeature(std::make_unique<FrameBars>(frame));
    frame.addFeature(std::make_unique<TrayIcon>(frame));
    frame.addFeature(std::make_unique<PageCommandBinder>(frame));
    frame.addFeature(std::make_unique<FilterController>(frame));
    frame.addFeature(std::make_unique<GroupController>(frame));
    frame.addFeature(std::make_unique<FavoritesFeature>(frame));
    frame.addFeature(std::make_unique<HistoryFeature>(frame));
    frame.addFeature(std::make_unique<SidePanelsFeature>(frame));
    // Both are built before either is added so search can be given access to the address input
    // while each is still held here; the address input is then added first, keeping its place
    // ahead of search in hook order.
    auto address = std::make_unique<AddressInput>(frame);
    auto search = std::make_unique<SearchFeature>(frame);
    // The options page of the search keywords also thins out the typed addresses.
    search->setTypedAddresses(
        {[a = address.get()] { return a->history().entries(); },
         [a = address.get()](const std::vector<std::string>& list) { a->replaceHistory(list); }});
    // The lambdas hold the raw pointer taken above; moving the unique_ptr into the frame does not
    // move the object, so the pointer still names it.
    frame.addFeature(std::move(address));
    frame.addFeature(std::move(search));
    frame.addFeature(std::make_unique<ProxyFeature>(frame));
    frame.addFeature(std::make_unique<LinkListFeature>(frame));
    frame.addFeature(std::make_unique<DownloadFeature>(frame));
    frame.addFeature(std::make_unique<PrivacyFeature>(frame));
    frame.addFeature(std::make_unique<PageSaveFeature>(frame));
    frame.addFeature(std::make_unique<FormFeature>(frame));
    frame.addFeature(std::make_unique<ToolsFeature>(frame));
    frame.addFeature(std::make_unique<KeyboardFeature>(frame));
    frame.addFeature(std::make_unique<GestureFeature>(frame));
    frame.addFeature(std::make_unique<DragFeature>(frame));
    frame.addFeature(std::make_unique<LanguageFeature>(frame));
    frame.addFeature(std::make_unique<StatusPane>(frame));
    // As with search, tools and skin are connected while both pointers are at hand, then added
    // with tools ahead of skin.
    auto tools = std::make_unique<ToolBarFeature>(frame);
    auto skin = std::make_unique<SkinFeature>(frame);
    // Buttons made again take their images from the skin.
    QObject::connect(tools.get(), &ToolBarFeature::buttonsRebuilt, skin.get(), &SkinFeature::ReloadSkin);
    frame.addFeature(std::move(tools));
    frame.addFeature(std::move(skin));
}

} // namespace tarnel
