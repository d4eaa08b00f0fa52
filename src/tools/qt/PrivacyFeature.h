#pragma once
#include "frame/qt/Feature.h"

#include <QObject>

namespace tarnel {

class FrameServices;

// Erasing the traces of browsing that the engine and this feature keep: the cache, the cookies, the
// visited pages and the saved form data, each by its command, all chosen kinds at once ("全部清除", which
// also runs the owners' commands for the typed addresses, the keywords and the closed pages), and at exit
// the kinds whose "CloseMode" key is on.
class PrivacyFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit PrivacyFeature(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    void exitStep(ExitStep step) override;

  private:
    void cleanCache();
    void cleanCookies();
    void cleanHistory();
    void cleanFormData();
    void cleanAll();

    FrameServices& frame_;
};

} // namespace tarnel
