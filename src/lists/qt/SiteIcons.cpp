/*
 * Maps each http(s) site root to a slot in a growing icon list. Slots are filled from a disk cache
 * of 16-pixel PNG files, from a background request for the site's favicon.ico, or from the icon a
 * page showed. sites_ holds either a slot index of kFirstIndex or more, or a marker kFetching or
 * kNone, so each site is requested at most once while this object lives. indexFor answers -1 until
 * iconArrived is emitted for that root, and each picture saved to disk is followed by trimCache.
 */
#include "lists/qt/SiteIcons.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QUrl>
#include <algorithm>
#include <system_error>

namespace tarnel {

namespace fs = std::filesystem;

SiteIcons::SiteIcons(fs::path cacheFolder, QObject* parent)
    : QObject(parent), cacheFolder_(std::move(cacheFolder)), network_(new QNetworkAccessManager(this)) {}

std::string SiteIcons::siteRoot(const std::string& url) {
    const QUrl u(QString::fromStdString(url));
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) ||
        u.host().isEmpty())
        return {};
    QUrl root;
    root.setScheme(u.scheme());
    root.setHost(u.host());
    root.setPort(u.port());
    root.setPath(QStringLiteral("/"));
    return root.toString().toStdString();
}

fs::path SiteIcons::cacheFile(const std::string& root) const {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(root), QCryptographicHash::Sha1);
    return cacheFolder_ / (hash.toHex().toStdString() + ".png");
}

int SiteIcons::add(const std::string& root, const QIcon& icon) {
    icons_.push_back(icon);
    // Slots are only appended, so a handed-out index stays valid: the first icon gets 11, the
    // second 12.
    const int index = kFirstIndex + static_cast<int>(icons_.size()) - 1;
    sites_[root] = index;
    return index;
}

QIcon SiteIcons::icon(int index) const {
    const int i = index - kFirstIndex;
    return i >= 0 && i < static_cast<int>(icons_.size()) ? icons_[static_cast<std::size_t>(i)] : QIcon();
}

QIcon SiteIcons::knownIcon(const std::string& url) {
    const std::string root = siteRoot(url);
    auto it = sites_.find(root);
    if (root.empty())
        return {};
    if (it == sites_.end()) {
        QPixmap cached;
        if (cached.load(QString::fromStdString(cacheFile(root).string())))
            return icon(add(root, QIcon(cached)));
        return {};
    }
    // A kFetching or kNone entry lands here too and yields a null icon, since icon() rejects
    // negative indexes.
    return icon(it->second);
}

int SiteIcons::indexFor(const std::string& url) {
    const std::string root = siteRoot(url);
    if (root.empty())
        return -1;
    if (auto it = sites_.find(root); it != sites_.end())
        return it->second >= kFirstIndex ? it->second : -1;
    QPixmap cached;
    if (cached.load(QString::fromStdString(cacheFile(root).string())))
        return add(root, QIcon(cached));
    // Marked before the request goes out, so calls made until it finishes start no second one.
    sites_[root] = kFetching;
    fetch(root);
    return -1;
}

void SiteIcons::fetch(const std::string& root) {
    QNetworkRequest request(QUrl(QString::fromStdString(root) + QStringLiteral("favicon.ico")));
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    // A body past the cap is not an icon worth waiting for.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 while the size is unknown, so received alone stops such a reply; abort makes
        // it finish with an error, which the finished handler records as kNone.
        if (received > kMaxBytes || total > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, root] {
        reply->deleteLater();
        QPixmap pixmap;
        if (reply->error() == QNetworkReply::NoError) {
            // Reading one byte past the cap tells a body of exactly 64 KiB, which is kept, from a
            // longer one, which is rejected.
            const QByteArray data = reply->read(kMaxBytes + 1);
            if (data.size() <= kMaxBytes)
                pixmap.loadFromData(data);
        }
        if (auto it = sites_.find(root); it != sites_.end() && it->second >= kFirstIndex)
            return; // a page showed its own icon meanwhile
        if (pixmap.isNull()) {
            sites_[root] = kNone;
            return;
        }
        // KeepAspectRatio fits the picture within 16 by 16: a 32 by 16 image becomes 16 by 8.
        pixmap = pixmap.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        std::error_code ec;
        fs::create_directories(cacheFolder_, ec);
        if (!ec) {
            pixmap.save(QString::fromStdString(cacheFile(root).string()), "PNG");
            trimCache();
        }
        add(root, QIcon(pixmap));
        emit iconArrived(QString::fromStdString(root));
    });
}

void SiteIcons::takePageIcon(const std::string& url, const QIcon& icon) {
    const std::string root = siteRoot(url);
    if (root.empty() || icon.isNull())
        return;
    const QPixmap pixmap = icon.pixmap(16, 16);
    if (pixmap.isNull())
        return;
    std::error_code ec;
    fs::create_directories(cacheFolder_, ec);
    if (!ec) {
        pixmap.save(QString::fromStdString(cacheFile(root).string()), "PNG");
        trimCache();
    }
    // An existing slot is overwritten in place so indexes already handed out show the page's icon;
    // a kFetching entry gets a new slot instead, and the pending fetch then sees it and drops its
    // own result.
    if (auto it = sites_.find(root); it != sites_.end() && it->second >= kFirstIndex)
        icons_[static_cast<std::size_t>(it->second - kFirstIndex)] = QIcon(pixmap);
    else
        add(root, QIcon(pixmap));
    emit iconArrived(QString::fromStdString(root));
}

void SiteIcons::trimCache() {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(cacheFolder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".png")
            files.emplace_back(it->last_write_time(ec), it->path());
    if (files.size() <= static_cast<std::size_t>(kMaxCachedFiles))
        return;
    // Pairs sort by write time, oldest first; with 403 files the loop removes entries 0 to 2,
    // leaving the newest 400.
    std::sort(files.begin(), files.end());
    for (std::size_t i = 0; i + kMaxCachedFiles < files.size(); ++i)
        fs::remove(files[i].second, ec);
}

} // namespace tarnel
