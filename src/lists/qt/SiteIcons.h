#pragma once
#include <QIcon>
#include <QObject>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace tarnel {

// Site icons for the tabs, the favorites menus and the tree: one per site root, fetched once from the site's
// "favicon.ico" in the background (size and time capped) and kept on disk in the profile.
class SiteIcons : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFirstIndex = 11; // indexes below are the tab bar's own pictures
    static constexpr qint64 kMaxBytes = 64 * 1024;
    static constexpr int kTimeoutMs = 8000;
    static constexpr int kMaxCachedFiles = 400;

    SiteIcons(std::filesystem::path cacheFolder, QObject* parent);

    // The icon's index for an http(s) address, or -1 while it is not known (a fetch is started) or the site
    // has none.
    int indexFor(const std::string& url);
    QIcon icon(int index) const;
    // The icon a loaded page showed (the engine's, which follows the page's own icon link): it is the
    // site's icon from now on, in place of the fetched one.
    void takePageIcon(const std::string& url, const QIcon& icon);
    // The icon of an address when it is known already; a null icon otherwise (no fetch).
    QIcon knownIcon(const std::string& url);

    // The root of the site an address belongs to ("http://host:port/"), empty for other schemes.
    static std::string siteRoot(const std::string& url);

  signals:
    void iconArrived(const QString& siteRoot);

  private:
    enum : int { kFetching = -2, kNone = -3 };
    std::filesystem::path cacheFile(const std::string& root) const;
    void fetch(const std::string& root);
    int add(const std::string& root, const QIcon& icon);
    void trimCache();

    std::filesystem::path cacheFolder_;
    QNetworkAccessManager* network_ = nullptr;
    std::map<std::string, int> sites_;
    std::vector<QIcon> icons_;
};

} // namespace tarnel
