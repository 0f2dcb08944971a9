#pragma once
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>
#include <functional>

class QPlainTextEdit;
class QListWidget;
class QStackedWidget;
class PXSliderStrip;

// A hue ring (angle = hue, distance from the centre = brightness) with an
// upright saturation slider and an alpha slider beside it.
class PXColorPickerView : public QWidget {
public:
    explicit PXColorPickerView(QWidget* parent, double height = 160);
    QColor color() const;
    // Takes the colour and reports it, as a touch would.
    void setColor(const QColor& color);
    std::function<void(const QColor&)> colorDidChange;
    // The ring's handle follows a point (ring coordinates); hue in (0, 1].
    void moveHandleTo(QPointF p);
    double hue() const { return hue_; }
    double brightness() const { return brightness_; }
    double saturation() const { return saturation_; }
    double alpha() const { return alpha_; }
    void setSaturation(double s);
    void setAlpha(double a);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    enum class Part { None, Ring, Saturation, Alpha };
    Part partAt(QPointF p) const;
    void dragPart(Part part, QPointF p);
    void report();
    double ringSide() const { return height(); }
    double ringRadius() const { return ringSide() * 0.8 * 0.5; }
    double sliderX(int which) const { return ringSide() + 20 + which * 40; }
    QRectF sliderTrack(int which) const;
    double hue_ = 0, saturation_ = 1, brightness_ = 1, alpha_ = 1;
    Part dragging_ = Part::None;
};

// The text tool's settings in three pages: the text, the colours (fill and
// outline, with the outline's width) and the font.
class PXTextSettingView : public QWidget {
public:
    explicit PXTextSettingView(QWidget* parent);

    void showSettingMenuWithIndex(int page);
    int page() const;
    QPlainTextEdit* textView() const { return textView_; }
    PXColorPickerView* colorPicker() const { return picker_; }
    QListWidget* fontList() const { return fonts_; }

    // What the panel holds; setting them does not report back.
    QString selectedText() const;
    void setSelectedText(const QString& text);
    QColor selectedFillColor() const { return fill_; }
    QColor selectedBorderColor() const { return border_; }
    double selectedBorderWidth() const;
    QString selectedFontFamily() const { return family_; }
    void setSelected(const QString& text, const QColor& fill, const QColor& border, double width,
                     const QString& family);
    // 0 fill, 1 outline: which colour the picker edits.
    void selectMode(int mode);
    int selectedMode() const { return mode_; }
    void selectFont(const QString& family);

    bool beginEditing(); // the text page with the keyboard
    void endEditing();
    bool isEditing() const;

    std::function<void(const QString&)> didChangeText;
    std::function<void(const QColor&)> didChangeFillColor;
    std::function<void(const QColor&)> didChangeBorderColor;
    std::function<void(double)> didChangeBorderWidth;
    std::function<void(const QString&)> didChangeFont;
    std::function<void(bool)> keyboardShown; // editing the text began (true) or ended (false)

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStackedWidget* pages_ = nullptr;
    QPlainTextEdit* textView_ = nullptr;
    PXColorPickerView* picker_ = nullptr;
    PXSliderStrip* width_ = nullptr;
    QWidget* fillCircle_ = nullptr;
    QWidget* pathCircle_ = nullptr;
    QListWidget* fonts_ = nullptr;
    QColor fill_ = Qt::white, border_ = Qt::black;
    QString family_;
    int mode_ = 0;
    bool quiet_ = false;
};
