/*
 * Holds the size editor's width and height fields as text and applies the chain rule, the limit
 * and the typing rules to them. Every change of a side, whether set by the tools, reapplied by the
 * chain button or typed, goes through setSide. While the chain is on, setSide also writes the
 * matching other side. PXResizeStore checks a chosen size, keeps it in user defaults, and reads
 * the tool's preset sizes and limit from its optional info.
 */
#include "effects/PXResizeModel.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>
#include <cmath>

namespace {
constexpr int kMaxDigits = 4;

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString whole(double v) {
    // The cast truncates toward zero, so 640.7 shows as "640".
    return QString::number(static_cast<long>(v));
}
} // namespace

// A non-positive limit falls back to 4800; the fields start at the original size, truncated.
PXResizePanelModel::PXResizePanelModel(QSizeF originalSize, double limit)
    : originalSize_(originalSize), limit_(limit > 0 ? limit : PXResizeStore::kDefaultLimitSize),
      width_(whole(originalSize.width())), height_(whole(originalSize.height())) {}

void PXResizePanelModel::setLimitSize(double limit) {
    if (limit > 0)
        limit_ = limit;
}

void PXResizePanelModel::setImageWidth(double w) {
    setSide(true, w);
}

void PXResizePanelModel::setImageHeight(double h) {
    setSide(false, h);
}

// One rule for both sides; `width` says which side was given.
void PXResizePanelModel::setSide(bool width, double value) {
    if (!std::isfinite(value))
        value = 0;
    value = std::min(value, limit_);
    QString& own = width ? width_ : height_;
    QString& other = width ? height_ : width_;
    // With the chain off, only a positive value is written; 0 leaves the field as it was.
    if (!chain_) {
        if (value > 0)
            own = whole(value);
        return;
    }
    // With the chain on, a value of 0 or less empties the other field and leaves this one
    // untouched.
    if (value <= 0) {
        other.clear();
        return;
    }
    const double ownSide = width ? originalSize_.width() : originalSize_.height();
    const double otherSide = width ? originalSize_.height() : originalSize_.width();
    // a picture without a size keeps a square ratio
    const double ratio = ownSide > 0 && otherSide > 0 ? otherSide / ownSide : 1.0;
    // The other side is at least 1: with an original of 4000 x 3000, a width of 400 gives a height
    // of 300.
    const double matching = std::max(value * ratio, 1.0);
    // When the matching side would pass the limit, that side is set to the limit instead and this
    // one follows. With an original of 4000 x 3000 and a limit of 4800, a height of 4000 needs a
    // width of 5333, so the width becomes 4800 and the height 3600.
    if (matching > limit_) {
        setSide(!width, limit_);
        return;
    }
    own = whole(value);
    other = whole(matching);
}

void PXResizePanelModel::chainBtnDidPush() {
    chain_ = !chain_;
    // The sides are reapplied from the fields as they stand, and a tie goes to the height.
    const QSizeF s = imageSize();
    if (s.width() > s.height())
        setImageWidth(s.width());
    else
        setImageHeight(s.height());
}

void PXResizePanelModel::showSize(QSizeF size) {
    // A side of 0 or less leaves its field unchanged.
    if (size.width() > 0)
        width_ = whole(std::min(size.width(), limit_));
    if (size.height() > 0)
        height_ = whole(std::min(size.height(), limit_));
}

QSizeF PXResizePanelModel::imageSize() const {
    return QSizeF(width_.toDouble(), height_.toDouble());
}

bool PXResizePanelModel::acceptsEdit(const QString& before, const QString& after) {
    // An empty result passes this check, so clearing a field counts as a deletion.
    if (!allDigits(after))
        return false;
    if (after.size() < before.size())
        return true; // a deletion
    if (after.size() > kMaxDigits)
        return false;
    // "12" to "123" is accepted and "1234" to "12345" is refused; "" to "0" or to "07" is refused,
    // so an empty field cannot start with 0.
    return !(before.isEmpty() && after.startsWith(QLatin1Char('0')));
}

void PXResizePanelModel::textFieldDidChange(bool widthField, const QString& text) {
    (widthField ? width_ : height_) = text;
    setSide(widthField, text.toDouble());
}

namespace PXResizeStore {

std::vector<double> defaultPresetSizes() {
    return {240, 320, 480, 640, 800, 960, 1024, 2048, 4800};
}

QString problemWithSize(QSizeF size, double limit) {
    const auto usable = [limit](double v) {
        // A side is usable only when it is finite, whole and from 1 to the limit; with a limit of
        // 4800, both 0.5 and 4801 fail.
        return std::isfinite(v) && v >= 1 && v <= limit && v == std::floor(v);
    };
    if (usable(size.width()) && usable(size.height()))
        return {};
    const QString range = QStringLiteral("whole numbers from 1 to %1").arg(whole(limit));
    // These messages name the empty side; NaN or a fraction reaches the general message below.
    if (size.width() <= 0 && size.height() <= 0)
        return QStringLiteral("No new size was kept: enter a width and a height (%1).").arg(range);
    if (size.width() <= 0)
        return QStringLiteral("No new size was kept: the width is empty (width and height must be %1).")
            .arg(range);
    if (size.height() <= 0)
        return QStringLiteral("No new size was kept: the height is empty (width and height must be %1).")
            .arg(range);
    return QStringLiteral("No new size was kept: width and height must be %1.").arg(range);
}

QString storeSize(UserDefaults& defaults, QSizeF size, double limit) {
    const QString problem = problemWithSize(size, limit);
    // On any problem nothing is written, so the previously stored size stays.
    if (!problem.isEmpty())
        return problem;
    Log::write(QString::asprintf("New SIZE Widht %f", size.width()));
    Log::write(QString::asprintf("New SIZE height%f", size.height()));
    defaults.setDouble(kNewWidth, size.width());
    defaults.setDouble(kNewHeight, size.height());
    defaults.synchronize();
    return {};
}

QSizeF storedSize(const UserDefaults& defaults) {
    const double w = defaults.doubleForKey(kNewWidth);
    // A width of 0 means no size was stored; the height is not checked.
    if (w == 0)
        return {};
    return QSizeF(w, defaults.doubleForKey(kNewHeight));
}

std::vector<double> presetSizes(const QVariantMap* optionalInfo) {
    if (optionalInfo) {
        const QVariant v = optionalInfo->value(QStringLiteral("presetSizes"));
        std::vector<double> out;
        for (const QVariant& n : v.toList()) {
            bool ok = false;
            const double d = n.toDouble(&ok);
            // Entries that are not numbers or not positive are dropped; a missing or non-list
            // value gives no entries and so the defaults.
            if (ok && d > 0)
                out.push_back(d);
        }
        if (!out.empty())
            return out;
    }
    return defaultPresetSizes();
}

double limitSize(const QVariantMap* optionalInfo) {
    if (optionalInfo) {
        bool ok = false;
        const double d = optionalInfo->value(QStringLiteral("limitSize")).toDouble(&ok);
        // The same fallback as for the presets applies here: a missing, unreadable or non-positive
        // value gives 4800.
        if (ok && d > 0)
            return d;
    }
    return kDefaultLimitSize;
}

} // namespace PXResizeStore
