#pragma once
#include "frame/qt/Feature.h"

#include <QObject>

namespace tarnel {

class FrameServices;

// Command 33209: choose the interface language among the language folder's files. The choice is stored as
// the file's name ("Language" in Tarnel.ini) and used from the next start on, since every window, menu and
// the engine take their texts when they are made.
class LanguageFeature : public QObject, public Feature {
    Q_OBJECT
  public:
    explicit LanguageFeature(FrameServices& frame);
    void bindCommands(CommandDispatcher& commands) override;

    void chooseLanguage();

  private:
    FrameServices& frame_;
};

} // namespace tarnel
