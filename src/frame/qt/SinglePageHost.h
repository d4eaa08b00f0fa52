#pragma once
#include <QMdiSubWindow>

class QWebEngineProfile;
class QWebEngineView;

namespace tarnel {

// One page window holding a real engine page. The frame uses it until page windows are managed as a set.
class SinglePageHost : public QMdiSubWindow {
    Q_OBJECT
  public:
    SinglePageHost(QWebEngineProfile* profile, QWidget* parent = nullptr);

    QWebEngineView* view() const { return view_; }
    void navigate(const QUrl& url);
    bool isLoading() const { return loading_; }

  signals:
    void titleChanged(const QString& title);
    void urlChanged(const QUrl& url);
    void statusText(const QString& text);
    void progress(int percent);
    void loadFinished(bool ok, const QUrl& url);

  private:
    QWebEngineView* view_ = nullptr;
    bool loading_ = false;
};

} // namespace tarnel
