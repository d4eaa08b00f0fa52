#include "support/FakeViewHost.h"

namespace tarnel::test {

std::vector<CTarnelView*> FakeViewHost::pageViews() const {
    return views ? *views : std::vector<CTarnelView*>{};
}

CTarnelView* FakeViewHost::openPageWindow(const OpenRequest& request) {
    opened.push_back(request);
    return onOpen ? onOpen(request) : nullptr;
}

void FakeViewHost::showPageWindow() {
    ++shows;
    visible = true;
}

bool FakeViewHost::askYesNo(const std::string& text) {
    questions.push_back(text);
    return yesNoAnswer;
}

void FakeViewHost::writeSystemStartPage(const std::string& url) {
    writtenStartPages.push_back(url);
    startPage = url;
}

bool FakeViewHost::confirmPopupBlock(const std::string& url, bool ask) {
    confirmations.emplace_back(url, ask);
    return confirmAnswer;
}

} // namespace tarnel::test
