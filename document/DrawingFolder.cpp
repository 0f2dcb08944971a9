/*
 * Reads and writes a drawing's folder: an optional title file, an optional flattened JPEG, one PNG
 * per layer named by its id, and a layer list written last. write moves an existing folder aside
 * to its "_bak" twin, writes a fresh folder, then removes the twin on success or puts it back on
 * failure; recover and twinWins decide after an interruption whether the folder or its twin holds
 * the finished version. Reads cap each file's byte size and each picture's dimensions before
 * decoding, and single files are written through QSaveFile. PngReuse lets a layer whose pixels
 * have not changed be hard-linked or copied from an earlier write instead of being encoded again.
 */
#include "document/DrawingFolder.h"

#include "document/LayerListArchive.h"
#include "document/LayerSizes.h"
#include "platform/DocumentsFolder.h"
#include "platform/Log.h"
#include "platform/PngEncoder.h"
#include "platform/PngHeader.h"
#include "platform/Uuid.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStringDecoder>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <filesystem>
#include <system_error>

namespace {
// When set, receives step names such as "rename", "mkdir", "temp:…", "commit:…" and "remove:…" as
// each file operation happens.
std::function<void(const QString&)> g_hook;
// When set and true for a path, the write is logged as a full-disk failure and nothing is written.
std::function<bool(const QString&)> g_failWrite;

bool writeMustFail(const QString& path) {
    if (!g_failWrite || !g_failWrite(path))
        return false;
    Log::write(QString("could not write \"%1\": no space left on device").arg(path));
    return true;
}

void step(const QString& what) {
    if (g_hook)
        g_hook(what);
}

// An empty path never counts as existing.
bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Only plain files are opened: a pipe or device in a folder would block or never end.
bool isPlainFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString fileIn(const QString& folder, const char* name) {
    return folder + '/' + QLatin1String(name);
}

// A layer name as it may appear in a message: short and on one line.
QString shownName(const QString& name) {
    QString s = name.simplified();
    // Longer names keep 57 characters plus "...", so a shown name is at most 60 characters.
    if (s.size() > 60)
        s = s.left(57) + "...";
    return s;
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 limit, QString* problem) {
    if (!isPlainFile(path)) {
        *problem = "not a plain file";
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *problem = f.errorString();
        return std::nullopt;
    }
    // The size is checked before reading, and reading limit + 1 bytes also catches a file that
    // grew after that check.
    if (f.size() > limit) {
        *problem = QString("%1 bytes is more than the %2 allowed").arg(f.size()).arg(limit);
        return std::nullopt;
    }
    QByteArray data = f.read(limit + 1);
    if (data.size() > limit) {
        *problem = "the file is too large";
        return std::nullopt;
    }
    return data;
}

// Decodes a layer picture after checking its header's size, so a file cannot
// make us allocate more than a sane layer needs.
Image readLayerImage(const QString& path, QSize* pixelSize, QString* problem) {
    if (!isPlainFile(path)) {
        *problem = "not a plain file";
        return {};
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The image is decoded as stored, so its size can be compared with the header's.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *problem = reader.errorString().isEmpty() ? QString("not a picture") : reader.errorString();
        return {};
    }
    // A side over kMaxImageSide or an area over kMaxImagePixels is refused before any decoding;
    // the area is computed in 64 bits so two large sides cannot overflow.
    if (size.width() > DrawingFolder::kMaxImageSide || size.height() > DrawingFolder::kMaxImageSide ||
        qint64(size.width()) * size.height() > DrawingFolder::kMaxImagePixels) {
        *problem =
            QString("%1 x %2 pixels is larger than a layer can be").arg(size.width()).arg(size.height());
        return {};
    }
    QImage image;
    // A decode that fails, comes out null or differs in size from the header is refused.
    if (!reader.read(&image) || image.isNull() || image.size() != size) {
        *problem = reader.errorString();
        return {};
    }
    *pixelSize = size;
    return Image(std::move(image));
}

// A layer picture's size from its header (0 x 0 when there is none to read), checking the rest of
// a PNG without decoding it; `problem` says what is wrong, if anything.
QSize layerImageSize(const QString& path, QString* problem) {
    if (!isPlainFile(path)) {
        *problem = "not a plain file";
        return QSize(0, 0);
    }
    QSize size;
    const PngHeader::Result png = PngHeader::check(path);
    // A PNG is checked by PngHeader without decoding; its problem is reported even when a size was
    // found.
    if (png.isPng) {
        size = png.size;
        *problem = png.problem;
    } else {
        QImageReader reader(path); // another format: its reader looks at the header only
        reader.setDecideFormatFromContent(true);
        size = reader.size();
        if (!size.isValid() || size.isEmpty())
            *problem = reader.errorString().isEmpty() ? QString("not a picture") : reader.errorString();
    }
    // No readable size gives 0 x 0, which callers treat as no picture.
    if (!size.isValid() || size.isEmpty())
        return QSize(0, 0);
    if (size.width() > DrawingFolder::kMaxImageSide || size.height() > DrawingFolder::kMaxImageSide ||
        qint64(size.width()) * size.height() > DrawingFolder::kMaxImagePixels) {
        *problem =
            QString("%1 x %2 pixels is larger than a layer can be").arg(size.width()).arg(size.height());
        return QSize(0, 0);
    }
    return size;
}

// Links the file that already holds these pixels, or copies it; false when
// neither works (the caller then encodes).
bool reuseFile(const QString& source, const QString& target) {
    std::error_code ec;
    const std::filesystem::path from(QFile::encodeName(source).constData()),
        to(QFile::encodeName(target).constData());
    // create_hard_link fails on an existing target, so the target is removed first; that removal's
    // error is overwritten by the link attempt.
    std::filesystem::remove(to, ec);
    std::filesystem::create_hard_link(from, to, ec);
    if (!ec)
        return true;
    // When linking fails, as between file systems, the bytes are copied through an atomic write.
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return DrawingFolder::writeFileAtomically(target, in.readAll());
}

bool writeLayerImage(const QString& path, const QString& layerID, const Image& image,
                     DrawingFolder::PngReuse* reuse) {
    // The cache key stands for the image's pixel data; the same key recorded for the same layer
    // means an earlier file holds exactly these pixels.
    const qint64 key = image.qimage().cacheKey();
    if (reuse) {
        if (auto source = reuse->sourceFor(layerID, key);
            source && exists(*source) && reuseFile(*source, path)) {
            // Reported as a commit, like an encoded write.
            step("commit:" + QFileInfo(path).fileName());
            // The entry now names the new file, so the next write can reuse it in turn.
            reuse->remember(layerID, key, path);
            return true;
        }
    }
    if (!DrawingFolder::writeImageAtomically(path, image, "png"))
        return false;
    if (reuse)
        reuse->remember(layerID, key, path);
    return true;
}

// Puts a folder's content back after a write that could not finish.
void undoFailedWrite(const QString& folder, const QString& bak, bool hadOld) {
    // The partial folder is removed before its twin is renamed back into place.
    DrawingFolder::removeFolder(folder);
    if (hadOld && !QDir().rename(bak, folder))
        Log::write(QString("could not put back \"%1\"").arg(bak));
}
} // namespace

namespace DrawingFolder {

QString drawingsDirectory() {
    return DocumentsFolder::path() + '/' + QLatin1String(kDrawingsFolderName);
}

QString backupDirectory() {
    return drawingsDirectory() + '/' + QLatin1String(kBackupName);
}

bool isDrawingFolderName(const QString& name) {
    return Uuid::isUuidString(name);
}

QString directoryFor(const QString& name) {
    // The backup name maps to backupDirectory; any other name must be a UUID string, otherwise the
    // empty path is returned and the name is logged.
    if (name == QLatin1String(kBackupName))
        return backupDirectory();
    if (!isDrawingFolderName(name)) {
        Log::write(QString("rejected drawing folder name \"%1\"").arg(name));
        return {};
    }
    return drawingsDirectory() + '/' + name;
}

namespace {
const QString kInstanceBackupPrefix = QString(kBackupName) + '-';
}

QString instanceBackupDirectory(const QString& name) {
    // The prefix is the backup name followed by '-'; non-UUID names give an empty path.
    return isDrawingFolderName(name) ? drawingsDirectory() + '/' + kInstanceBackupPrefix + name : QString();
}

// The inverse of instanceBackupDirectory: the UUID after the prefix, or empty when the name does
// not match.
QString instanceBackupTarget(const QString& folderName) {
    if (!folderName.startsWith(kInstanceBackupPrefix))
        return {};
    const QString name = folderName.mid(kInstanceBackupPrefix.size());
    return isDrawingFolderName(name) ? name : QString();
}

QString bakTwin(const QString& folder) {
    // An empty folder stays empty, so no bare "_bak" path is ever formed.
    return folder.isEmpty() ? QString() : folder + "_bak";
}

QString undoDirectory(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + '/' + QLatin1String(kUndoFolderName);
}

QString layerImagePath(const QString& folder, const QString& layerID) {
    if (folder.isEmpty())
        return {};
    // Only ids that are UUID strings name a picture file; others give an empty path.
    if (!Uuid::isUuidString(layerID)) {
        Log::write(QString("rejected layer id \"%1\"").arg(layerID));
        return {};
    }
    return folder + '/' + layerID + ".png";
}

namespace {
// No list at all when the file is missing, too large or does not decode.
std::optional<WBDrawingLayerList> readLayerList(const QString& folder) {
    QString problem;
    const auto data = readSmallFile(fileIn(folder, kLayersFileName), kMaxLayerListBytes, &problem);
    if (!data)
        return std::nullopt;
    LayerListArchive::DecodeResult decoded = LayerListArchive::decode(*data);
    if (!decoded.ok)
        return std::nullopt;
    return std::move(decoded.layers);
}

// Every picture of a listed layer decodes; with everyLayer, every listed layer also has one.
bool picturesDecode(const QString& folder, const WBDrawingLayerList& layers, bool everyLayer) {
    for (const auto& layer : layers) {
        const QString path = layerImagePath(folder, layer->layerID);
        if (path.isEmpty())
            continue; // skipped by the reader anyway
        // A missing picture fails only with everyLayer; a present picture that does not decode
        // always fails.
        if (!exists(path)) {
            if (everyLayer)
                return false;
            continue;
        }
        QSize size;
        QString why;
        // A full decode, not just a header read.
        if (readLayerImage(path, &size, &why).isNull())
            return false;
    }
    return true;
}

// A write of the folder was going on (its "_bak" twin is there). The folder wins only when that
// write finished: its list reads and every layer it lists has a picture that decodes, since a
// writer may put the list down before the pictures. Otherwise a complete twin wins, and so does
// any twin when the folder has no readable list at all.
bool twinWins(const QString& folder) {
    const QString bak = bakTwin(folder);
    if (bak.isEmpty() || !QFileInfo(bak).isDir())
        return false;
    const auto layers = readLayerList(folder);
    // A folder with no readable list always loses to the twin.
    if (!layers)
        return true;
    if (picturesDecode(folder, *layers, true))
        return false;
    // When the folder and the twin are both incomplete, the folder is kept and recover deletes the
    // twin.
    return isComplete(bak);
}
} // namespace

bool isComplete(const QString& folder) {
    // Unlike twinWins, a listed layer without a picture is accepted here.
    const auto layers = readLayerList(folder);
    return layers && picturesDecode(folder, *layers, false);
}

void recover(const QString& folder) {
    const QString bak = bakTwin(folder);
    if (bak.isEmpty() || !QFileInfo(bak).isDir())
        return;
    // A losing twin is deleted; a winning twin replaces the folder on disk.
    if (!twinWins(folder)) {
        removeFolder(bak);
        return;
    }
    Log::write(QString("recovering \"%1\" from its interrupted write").arg(folder));
    removeFolder(folder);
    if (!QDir().rename(bak, folder))
        Log::write(QString("could not put back \"%1\"").arg(bak));
}

std::optional<QString> readTitle(const QString& folder, QStringList* warnings) {
    const QString path = fileIn(folder, kTitleFileName);
    // A missing title file is not a warning.
    if (!exists(path))
        return std::nullopt;
    QString problem;
    const auto bytes = readSmallFile(path, kMaxTitleBytes, &problem);
    if (!bytes) {
        *warnings << QString("The title could not be read (%1).").arg(problem);
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString title = utf8(*bytes);
    // Bytes that are not valid UTF-8 give a warning and no title.
    if (utf8.hasError()) {
        *warnings << "The title could not be read (it is not UTF-8 text).";
        return std::nullopt;
    }
    return title;
}

namespace {
ReadResult readFolder(const QString& folder, Recovery recovery, double imageScale, bool sizesOnly) {
    ReadResult r;
    if (folder.isEmpty()) {
        r.error = "no folder given";
        return r;
    }
    QString source = folder;
    // Repair settles an interrupted write on disk first; otherwise a winning twin is only read in
    // place and nothing on disk changes.
    if (recovery == Recovery::Repair) {
        recover(folder);
    } else if (twinWins(folder)) {
        source = bakTwin(folder);
        r.warnings << "A save was interrupted; the version from before it is shown.";
    }

    // Title problems only add warnings; they never fail the read.
    r.design.title = readTitle(source, &r.warnings);

    const QString listPath = fileIn(source, kLayersFileName);
    if (!exists(listPath)) {
        r.error = QString("there is no layer list (\"%1\")").arg(QLatin1String(kLayersFileName));
        return r;
    }
    QString problem;
    const auto data = readSmallFile(listPath, kMaxLayerListBytes, &problem);
    if (!data) {
        r.error = QString("the layer list could not be read (%1)").arg(problem);
        return r;
    }
    LayerListArchive::DecodeResult decoded = LayerListArchive::decode(*data);
    if (!decoded.ok) {
        r.error = QString("the layer list could not be read (%1)").arg(decoded.error);
        return r;
    }
    // From here the read succeeds even when pictures cannot be read; such layers keep a null
    // image.
    r.ok = true;
    r.warnings << decoded.warnings;

    for (auto& layer : decoded.layers) {
        if (!layer)
            continue;
        const QString path = layerImagePath(source, layer->layerID);
        if (path.isEmpty()) {
            r.warnings
                << QString("Layer \"%1\" was skipped: its id is not valid.").arg(shownName(layer->layerName));
            continue;
        }
        // Any image view the decoded layer carries is dropped.
        layer->imageView.reset();
        Image image;
        QSize size(0, 0);
        // In sizesOnly mode only headers are read; a missing picture leaves a null image and a 0 x
        // 0 size.
        if (exists(path) && sizesOnly) {
            QString why;
            size = layerImageSize(path, &why);
            if (!why.isEmpty())
                r.warnings << QString("The picture of layer \"%1\" could not be read: %2.")
                                  .arg(shownName(layer->layerName), why);
        } else if (exists(path)) {
            QString why;
            image = readLayerImage(path, &size, &why);
            // The device pixel ratio makes the picture display at imageScale.
            if (!image.isNull())
                image.qimage().setDevicePixelRatio(imageScale);
            else
                r.warnings << QString("The picture of layer \"%1\" could not be read: %2.")
                                  .arg(shownName(layer->layerName), why);
        }
        // layers, images and pixelSizes stay parallel: index i in each is the same layer, and
        // skipped null or invalid-id layers appear in none of them.
        r.design.layers.push_back(std::move(layer));
        r.design.images.push_back(std::move(image));
        r.pixelSizes.push_back(size);
    }
    return r;
}
} // namespace

ReadResult read(const QString& folder, Recovery recovery, double imageScale) {
    return readFolder(folder, recovery, imageScale, false);
}

ReadResult readSizes(const QString& folder) {
    // Never repairs on disk and uses scale 1, since no image is decoded.
    return readFolder(folder, Recovery::ReadOnly, 1.0, true);
}

std::optional<QString> PngReuse::sourceFor(const QString& layerID, qint64 cacheKey) const {
    // files_ is used only under mutex_ in each method, so writes on different threads can share
    // one PngReuse.
    QMutexLocker lock(&mutex_);
    auto it = files_.constFind(layerID);
    // Only a file recorded for the same layer id and the same cache key is offered.
    if (it == files_.constEnd() || it->first != cacheKey)
        return std::nullopt;
    return it->second;
}

void PngReuse::remember(const QString& layerID, qint64 cacheKey, const QString& path) {
    QMutexLocker lock(&mutex_);
    // Replaces any earlier entry for the layer.
    files_.insert(layerID, {cacheKey, path});
}

void PngReuse::clear() {
    QMutexLocker lock(&mutex_);
    files_.clear();
}

namespace {
// The temporary file is complete: rename it over the real one.
bool commitAtomically(QSaveFile& f, const QString& path) {
    // "temp:" is reported before the rename and "commit:" after it succeeds.
    step("temp:" + QFileInfo(path).fileName());
    if (!f.commit()) {
        Log::write(QString("could not write \"%1\": %2").arg(path, f.errorString()));
        return false;
    }
    step("commit:" + QFileInfo(path).fileName());
    return true;
}
} // namespace

namespace {
// The bytes go out unbuffered and every write is checked: a buffered file can
// report a write cut short by a full disk only at commit, or not at all, and
// the truncated file would be renamed over the good one.
bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Log::write(QString("could not write \"%1\": %2").arg(path, f.errorString()));
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        const QString why =
            f.error() != QFileDevice::NoError ? f.errorString() : QString("no space left on device");
        Log::write(QString("could not write \"%1\": %2").arg(path, why));
        // The temporary file is discarded and the existing file at path is left untouched.
        f.cancelWriting();
        return false;
    }
    return commitAtomically(f, path);
}

QByteArray encodeImage(const Image& image, const char* format) {
    // PNG goes through PngEncoder; other formats are written by QImageWriter into memory, JPEG at
    // quality 100.
    if (qstrcmp(format, "png") == 0)
        return PngEncoder::encode(image.qimage());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(100);
    // An empty result signals an encoding failure to the caller.
    if (!writer.write(image.qimage()))
        return {};
    return bytes;
}
} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (writeMustFail(path))
        return false;
    return writeWhole(path, bytes);
}

bool writeImageAtomically(const QString& path, const Image& image, const char* format) {
    if (image.isNull() || writeMustFail(path))
        return false;
    // Encoded in memory first: nothing reaches the disk unless the whole picture could be made.
    const QByteArray bytes = encodeImage(image, format);
    if (bytes.isEmpty()) {
        Log::write(QString("could not encode \"%1\"").arg(path));
        return false;
    }
    return writeWhole(path, bytes);
}

bool removeFolder(const QString& folder) {
    // Empty and relative paths are refused, so a missing base never resolves against the working
    // directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        Log::write(QString("refused to remove \"%1\"").arg(folder));
        return false;
    }
    QDir dir(folder);
    // A folder that is already absent counts as removed.
    if (!dir.exists())
        return true;
    const bool ok = dir.removeRecursively();
    // The step is reported even when removal failed.
    step("remove:" + dir.dirName());
    return ok;
}

bool write(const QString& folder, const DrawingSnapshot& design, const Image& flat, PngReuse* reuse,
           const WriteProgress& progress) {
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    recover(folder); // an earlier interrupted write must not be mistaken for the old content
    const QString bak = bakTwin(folder);
    // Whether an old version exists decides whether a twin must be restored or removed later.
    const bool hadOld = exists(folder);
    if (hadOld) {
        // The old content becomes the "_bak" twin; if this rename fails, nothing on disk has
        // changed.
        if (!QDir().rename(folder, bak)) {
            Log::write(QString("could not move \"%1\" aside; it was not rewritten").arg(folder));
            return false;
        }
        step("rename");
    }
    if (!QDir().mkpath(folder)) {
        Log::write(QString("could not create \"%1\"").arg(folder));
        undoFailedWrite(folder, bak, hadOld);
        return false;
    }
    step("mkdir");

    bool ok = true;
    if (design.title)
        ok = writeFileAtomically(fileIn(folder, kTitleFileName), design.title->toUtf8());
    if (ok && !flat.isNull())
        ok = writeImageAtomically(fileIn(folder, kFlatFileName), flat, "jpeg");
    int pictures = 0, written = 0;
    // The total handed to progress counts only non-null images: with images null, set, set it is
    // 2, and progress reports (0, 2), (1, 2) and (2, 2).
    for (std::size_t i = 0; i < design.layers.size() && i < design.images.size(); ++i)
        pictures += design.images[i].isNull() ? 0 : 1;
    if (ok && progress)
        progress(0, pictures);
    for (std::size_t i = 0; ok && i < design.layers.size(); ++i) {
        // Layers beyond the end of images get no picture.
        const Image& image = i < design.images.size() ? design.images[i] : Image();
        if (image.isNull())
            continue;
        const QString path = layerImagePath(folder, design.layers[i]->layerID);
        // An invalid layer id fails the whole write.
        ok = !path.isEmpty() && writeLayerImage(path, design.layers[i]->layerID, image, reuse);
        if (ok && progress)
            progress(++written, pictures);
    }
    // The layer list goes last: its presence marks the folder complete.
    if (ok)
        ok = writeFileAtomically(fileIn(folder, kLayersFileName), LayerListArchive::encode(design.layers));
    // Any failure removes the new folder and renames the twin back.
    if (!ok) {
        undoFailedWrite(folder, bak, hadOld);
        return false;
    }
    Log::write("All background tasks are done!!");
    // The twin goes only after the layer list has been committed.
    if (hadOld)
        removeFolder(bak);
    return true;
}

bool restoreAutoSave(const QString& name, const QString& backup) {
    // The shared backup folder is never a restore target by name.
    if (name == QLatin1String(kBackupName))
        return false;
    const QString target = directoryFor(name);
    if (target.isEmpty() || backup.isEmpty() || !exists(backup))
        return false;
    // The auto-save's own interrupted write is settled first, and only a complete auto-save is
    // restored.
    recover(backup);
    if (!isComplete(backup)) {
        Log::write("the auto-save is incomplete; it was not restored");
        return false;
    }
    recover(target);
    const QString bak = bakTwin(target);
    const bool hadOld = exists(target);
    // The same twin pattern as write: if moving the auto-save into place fails, the old folder is
    // renamed back.
    if (hadOld && !QDir().rename(target, bak))
        return false;
    if (!QDir().rename(backup, target)) {
        if (hadOld)
            QDir().rename(bak, target);
        return false;
    }
    if (hadOld)
        removeFolder(bak);
    return true;
}

void setFileOperationHook(std::function<void(const QString&)> hook) {
    // An empty function turns the hook off.
    g_hook = std::move(hook);
}

void setWriteFailureHook(std::function<bool(const QString&)> hook) {
    g_failWrite = std::move(hook);
}

} // namespace DrawingFolder
