/*
 * Provides the sticker tool and the backdrop helper it shares with the text tool. setup builds a
 * strip of catalogue cells and an overlay view that follows the editor's image view. Tapping a
 * cell adds a sticker sized to the frame's hole, and "OK" renders every item into the original
 * picture through a background runner. In simple mode the helper puts the editor's design behind
 * the work and a see-through frame widget above it, and the overlay's geometry hook keeps that
 * frame aligned. cleanup closes the runner and drops the hook before it tears the views down.
 */
#include "effects/ui/PXStickerTool.h"

#include "effects/EditorLayout.h"
#include "effects/ImageUtility.h"
#include "effects/PXOverlayItem.h"
#include "effects/ui/PXImageEditor.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/UserDefaults.h"

#include <QtCore/QCollator>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>

namespace {
const QString kTxtToolBarAction = QStringLiteral("txtToolBarAction");
// Count of numbered brush pictures looked up after the sticker folder.
constexpr int kBrushPictures = 158;

// Shows a picture over the working area without taking clicks.
class OverlayPicture : public QWidget {
public:
    OverlayPicture(QWidget* parent, const Image& picture, double alpha)
        : QWidget(parent), picture_(picture), alpha_(alpha) {
        // The frame lies above the working view, so clicks must pass through to the items
        // underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(alpha_);
        QImage img = picture_.qimage();
        // Drawn stretched over the whole widget, so the picture's own pixel ratio must not shrink
        // it.
        img.setDevicePixelRatio(1);
        p.drawImage(QRectF(rect()), img);
    }

private:
    Image picture_;
    double alpha_;
};
} // namespace

void PXToolBackdrop::create(PXImageEditorViewController* editor, PXOverlayView* workingView,
                            double borderAlpha) {
    // Without the flag nothing is added, `border` stays null and remove() does nothing.
    if (!UserDefaults::standard().boolForKey(kTxtToolBarAction))
        return;
    // Simple mode edits a blank picture: the design shows behind the work, the frame above it.
    const PXEditorBackdrop& given = editor->simpleBackdrop();
    if (!given.design.isNull())
        workingView->setBackdrop(given.design, 1.0);
    if (!given.frame.isNull()) {
        // The frame is a sibling of the working view, not a child, so it is given the same
        // geometry and raised above it; the tool's geometry hook repeats this when the view moves.
        auto* view = new OverlayPicture(editor, given.frame, borderAlpha);
        view->setGeometry(workingView->geometry());
        view->show();
        view->raise();
        border = view;
    }
}

QRectF PXToolBackdrop::focusFraction(const QSizeF& picture, const Image& frameImage) {
    const QRectF all(0, 0, 1, 1);
    const QImage& frame = frameImage.qimage();
    if (frame.isNull() || picture.isEmpty())
        return all;
    // the frame must belong to this picture: the same proportions
    const double a = double(frame.width()) / frame.height(), b = picture.width() / picture.height();
    // Ratios may differ by 2% of the picture's. For example, a picture ratio of 1.25 accepts frame
    // ratios from 1.225 to 1.275.
    if (std::abs(a - b) > 0.02 * b)
        return all;
    const QImage alpha = frame.convertToFormat(QImage::Format_ARGB32);
    int left = alpha.width(), right = -1, top = alpha.height(), bottom = -1;
    // Only every second row and column is sampled, and fully transparent pixels count as the hole.
    // For a 1000×800 frame with a hole over x 100..900 and y 100..700, the result is about (0.1,
    // 0.125, 0.8, 0.75).
    for (int y = 0; y < alpha.height(); y += 2) {
        const QRgb* row = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); x += 2)
            if (qAlpha(row[x]) == 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // A frame with no transparent pixel has no hole, so the whole picture is used.
    if (right < left || bottom < top)
        return all;
    const double w = alpha.width(), h = alpha.height();
    return QRectF(left / w, top / h, (right - left + 1) / w, (bottom - top + 1) / h).intersected(all);
}

void PXToolBackdrop::remove() {
    if (border)
        border->deleteLater();
}

QStringList PXStickerTool::stickerFiles(const QString& stickerPath) {
    QStringList files;
    if (!stickerPath.isEmpty()) {
        QDir dir(stickerPath);
        QStringList names = dir.entryList({QStringLiteral("*.png")}, QDir::Files);
        QCollator order;
        // Numeric collation puts "2.png" before "10.png".
        order.setNumericMode(true);
        std::sort(names.begin(), names.end(),
                  [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
        for (const QString& n : names)
            files << dir.filePath(n);
    }
    for (int n = 1; n <= kBrushPictures; ++n) {
        const QString path = Resources::pathFor(QStringLiteral("brush%1.png").arg(n));
        // A brush number with no resource is skipped.
        if (!path.isEmpty())
            files << path; // missing numbers leave no gap
    }
    return files;
}

void PXStickerTool::setup() {
    PXImageEditorViewController* ed = editor();
    originalImage_ = ed->originalImage();
    focus_ = PXToolBackdrop::focusFraction(originalImage_.size(), ed->frameImage());
    menuScroll_ = new PXMenuStrip(ed);
    workingView_ = new PXOverlayView(ed);
    // Lets the view zoom out to a fifth of its size.
    workingView_->minScale = 0.2;
    workingView_->followImageView(ed, ed->imageView());
    workingView_->onGeometryChanged = [this] {
        if (backdrop_.border && workingView_)
            backdrop_.border->setGeometry(workingView_->geometry());
        if (menuScroll_ && editor())
            settleStrip(menuScroll_);
    };
    workingView_->show();
    // Cells are built before the strip slides in, so the strip appears already filled.
    setStickerMenu();
    menuScroll_->slideIn(ed->menuFrame());
    // Stacking order: working view, then the frame from create() above it, then the strip above
    // both.
    workingView_->raise();
    backdrop_.create(ed, workingView_, 0.75);
    menuScroll_->raise();
}

void PXStickerTool::setStickerMenu() {
    const QRect frame = editor()->menuFrame();
    const auto row = EditorLayout::stickerStrip(EditorDevice::current());
    // The sticker folder comes from the tool's optional info. Without it only the brush pictures
    // are listed.
    const QString stickerPath = toolInfo() && toolInfo()->optionalInfo
                                    ? toolInfo()->optionalInfo->value("stickerPath").toString()
                                    : QString();
    double x = row.startX;
    for (const QString& file : stickerFiles(stickerPath)) {
        auto* cell = new PXToolbarMenuItem(
            QRect(int(x), 10, int(row.cellWidth), int(EditorLayout::kMenuHeight)), menuScroll_->content());
        cell->setProperty("filePath", file);
        cell->setToolTip(QFileInfo(file).completeBaseName());
        cell->onTap = [this](PXToolbarMenuItem* c) { tappedStickerPanel(c); };
        // Icons are decoded off the main thread. The guard keeps a late result from touching a
        // cell that was deleted when the strip went away.
        QPointer<PXToolbarMenuItem> guard(cell);
        BackgroundQueue::post([guard, file] {
            const Image icon =
                ImageUtility::aspectFit(ImageUtility::fastImageWithContentsOfFile(file), {50, 50});
            MainQueue::post([guard, icon] {
                if (guard)
                    guard->setIconImage(icon);
            });
        });
        x += row.step;
    }
    // After the loop, x is the end of the last cell, and it sets the strip's scroll width.
    menuScroll_->setProperty("finalX", x);
    menuScroll_->setContentWidth(EditorLayout::contentWidth(x, frame.width()));
}

std::vector<PXToolbarMenuItem*> PXStickerTool::cells() const {
    return menuScroll_ ? menuScroll_->cells() : std::vector<PXToolbarMenuItem*>{};
}

void PXStickerTool::tappedStickerPanel(PXToolbarMenuItem* cell) {
    if (!cell)
        return;
    // The cell flashes even when the picture then fails to load.
    cell->flash();
    const QString file = cell->property("filePath").toString();
    if (file.isEmpty() || !workingView_)
        return;
    const Image picture = ImageUtility::fastImageWithContentsOfFile(file);
    if (picture.isNull())
        return;
    PXOverlayItem item;
    item.kind = PXOverlayItem::Kind::Sticker;
    item.picture = picture;
    // sized and centred on the part of the picture the canvas shows
    const QRectF focus = PXToolBackdrop::inWorkingArea(focus_, workingView_->size());
    const QSizeF work = focus.size();
    const QSizeF pic = picture.size();
    // Half of the focus area, counting 32 points of padding on each side of the picture, with the
    // tighter axis winning. For a focus of 800×600 and a picture of 200×100, min(400/232, 300/132)
    // gives a scale of about 1.72.
    item.scale = std::min(work.width() * 0.5 / (pic.width() + 32), work.height() * 0.5 / (pic.height() + 32));
    item.center = focus.center();
    workingView_->addItem(item);
}

void PXStickerTool::executeWithCompletionBlock(Completion completion) {
    if (!workingView_) {
        // With no working view there is nothing to draw, so the original goes back unchanged.
        completion(originalImage_, QString());
        return;
    }
    // Clears the selection before the items are copied out.
    workingView_->setActive(-1);
    const Image picture = originalImage_;
    const std::vector<PXOverlayItem> items = workingView_->items();
    const QSizeF working = workingView_->size();
    editor()->showBusyIndicator(true);
    // The job works on copies of the picture, the items and the view size. Item positions are in
    // working-view coordinates, so the size goes with them.
    execute_.request([picture, items, working] { return PXOverlay::render(picture, items, working); },
                     [completion](const Image& result) { completion(result, QString()); });
}

void PXStickerTool::cleanup() {
    // Closed first so a render still running cannot complete after the tool is gone.
    execute_.close();
    if (workingView_)
        workingView_->dropCallbacks();
    removeToolView(workingView_);
    if (menuScroll_)
        menuScroll_->slideOutAndDelete();
    backdrop_.remove();
}
