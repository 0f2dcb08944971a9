#pragma once
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <vector>

class UserDefaults;

// The size editor's fields and rules, free of widgets: the width and height
// fields (whole numbers as text), the chain that keeps the picture's aspect
// ratio, the upper limit, and what may be typed.
class PXResizePanelModel {
public:
    PXResizePanelModel(QSizeF originalSize, double limit);

    QSizeF originalSize() const { return originalSize_; }
    double limitSize() const { return limit_; }
    void setLimitSize(double limit);

    // Writes the width (or height) and, with the chain on, the matching other side.
    void setImageWidth(double w);
    void setImageHeight(double h);
    bool chain() const { return chain_; }
    // Toggles the chain, then applies the larger of the two sides again.
    void chainBtnDidPush();

    // Shows a stored size in the fields as it was kept (no chain applied).
    void showSize(QSizeF size);
    const QString& widthText() const { return width_; }
    const QString& heightText() const { return height_; }
    // The two fields as numbers (0 for an empty field).
    QSizeF imageSize() const;

    // Whether an edit turning `before` into `after` is allowed: deletions,
    // digits up to four in all, no 0 as the first digit of an empty field.
    static bool acceptsEdit(const QString& before, const QString& after);
    // A field was edited (already accepted): applies its value.
    void textFieldDidChange(bool widthField, const QString& text);

private:
    void setSide(bool width, double value);
    QSizeF originalSize_;
    double limit_;
    bool chain_ = true;
    QString width_, height_;
};

// The custom export size the size tool keeps in "NewWidth" / "NewHeight".
namespace PXResizeStore {
inline constexpr const char* kNewWidth = "NewWidth";
inline constexpr const char* kNewHeight = "NewHeight";
inline constexpr double kDefaultLimitSize = 4800;
std::vector<double> defaultPresetSizes();

// Why a size cannot be kept; empty when both sides are whole numbers from 1 to `limit`.
QString problemWithSize(QSizeF size, double limit);
// Stores the size when it can be kept (and logs it); otherwise stores
// neither side and answers why.
QString storeSize(UserDefaults& defaults, QSizeF size, double limit);
// The stored size; empty when none is set.
QSizeF storedSize(const UserDefaults& defaults);

// The tool's settings from its optional info, falling back to the defaults
// ("presetSizes" must be a non-empty list, "limitSize" a positive number).
std::vector<double> presetSizes(const QVariantMap* optionalInfo);
double limitSize(const QVariantMap* optionalInfo);
} // namespace PXResizeStore
