#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <functional>
#include <memory>
#include <vector>

// Small preview images of bundled files, decoded and scaled once, off the
// user-interface thread, and kept for the rest of the process. A grid of
// hundreds of previews scrolls without decoding anything on the way.
class PreviewCache {
public:
    using Ready = std::function<void(const QImage&)>;

    static PreviewCache& shared();

    // The preview of the resource `fileName` drawn into a square of
    // `points` points at `scale` pixels per point (aspect kept, centred).
    // Answers at once when cached (and returns true); otherwise decodes in the
    // background and calls `ready` on the user-interface thread. A file that
    // cannot be read answers with a null image. Requests for one preview
    // while it decodes share the decode.
    bool request(const QString& fileName, double points, double scale, Ready ready);
    // The cached preview, or a null image.
    QImage cached(const QString& fileName, double points, double scale) const;
    // How many decodes were started since the last clear (a preview is decoded once).
    int decodeCount() const { return decodes_; }
    void clear();

    // The decode itself: reads and scales on any thread.
    static QImage decode(const QString& path, double points, double scale);

private:
    static QString key(const QString& fileName, double points, double scale);

    QHash<QString, QImage> images_;
    QHash<QString, std::vector<Ready>> waiting_;
    int decodes_ = 0;
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
