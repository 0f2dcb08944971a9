#pragma once
#include "platform/Color.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>

// One row of the panels' tables: an optional icon, the text, a detail text
// on the right, and an accessory (a chevron, the detail-disclosure button,
// or a colour swatch). The row paints "row.png" behind itself.
class TableRow : public QWidget {
public:
    enum class Accessory { None, Chevron, DetailButton };

    explicit TableRow(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setDetailText(const QString& text);
    QString detailText() const { return detail_; }
    void setIcon(const QPixmap& icon);
    void setAccessory(Accessory accessory);
    Accessory accessory() const { return accessory_; }
    void setSwatch(std::optional<Color> color);
    std::optional<Color> swatch() const { return swatch_; }
    void setTextColor(const QColor& color);

    std::function<void()> onTap;
    std::function<void()> onAccessoryTap;
    // A tap on the row or on its detail button, as the user would.
    void tap();
    void tapAccessory();

    QSize sizeHint() const override { return {320, 52}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QRectF accessoryRect() const;

    QString text_, detail_;
    QPixmap icon_;
    Accessory accessory_ = Accessory::None;
    std::optional<Color> swatch_;
    QColor textColor_;
    bool pressed_ = false, hover_ = false, pressedOnAccessory_ = false;
};
