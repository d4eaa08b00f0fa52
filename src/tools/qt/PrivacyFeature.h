#pragma once
#include "frame/qt/Feature.h"

#include <QObject>

namespace tarnel {

class FrameServices;

// Erasing the traces of browsing: the engine's cache and cookies and the saved form data, each by its
// command; all chosen kinds at once ("全部清除", which also runs the keepers' own commands for the visited
// pages, the typed addresses, the keywords and the closed pages); and at exit the kinds whose "CloseMode"
// key is on.
class PrivacyFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit PrivacyFeature(FrameServices& frame);

    void bindCommands(CommandDispatcher& commands) override;
    void exitStep(ExitStep step) override;

  private:
    void cleanCache();
    void cleanCookies();
    void cleanFormData();
    void cleanAll();

    FrameServices& frame_;
};

} // namespace tarnel
