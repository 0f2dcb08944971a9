/*
 * Provides the test side of the panel protocol. RecordingDelegate implements every panel delegate
 * interface and turns each callback into one line of text added to reports. Presented takes a
 * panel through the appearance calls a presenter would make. Tests build a panel, point its
 * delegate at a RecordingDelegate and wrap the panel in Presented. They then compare reports once
 * Presented's scope has ended and willDisappear has run.
 */
#pragma once
#include "document/PanelDelegates.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelScreen.h"

#include <QtCore/QStringList>
#include <cmath>

// Records every report of every panel as one line: "operation tag value".
// Colours are written as 8-bit "r,g,b,a".
class RecordingDelegate : public WBDrawingToolsViewControllerDelegate,
                          public WBToolSettingsViewControllerDelegate,
                          public WBLineWidthViewControllerDelegate,
                          public WBTransparencyViewControllerDelegate,
                          public WBFontSizeViewControllerDelegate,
                          public WBColorPickerViewControllerDelegate,
                          public WBBrushSettingsViewControllerDelegate {
public:
    // Grows with every call; tests clear it between cases.
    QStringList reports;

    // Each channel becomes lround(v*255), so 0.5 gives 127.5, which is written as 128; opaque red
    // is 255,0,0,255.
    static QString colour(const Color& c) {
        auto b = [](double v) { return QString::number(std::lround(v * 255)); };
        return QString("%1,%2,%3,%4").arg(b(c.red), b(c.green), b(c.blue), b(c.alpha));
    }

    void viewControllerDidPickTool(WBPanel* p, const QString& n) override { add("pickTool", p, n); }
    void settingsViewControllerDidPickTool(WBPanel* p, const QString& n) override {
        add("settingsTool", p, n);
    }
    void settingsViewControllerDidPickColor1(WBPanel* p, const Color& c) override {
        add("settingsColor1", p, colour(c));
    }
    void settingsViewController2DidPickColor2(WBPanel* p, const Color& c) override {
        add("settingsColor2", p, colour(c));
    }
    void settingsViewControllerDidPickWidth(WBPanel* p, int v) override { add("settingsWidth", p, v); }
    void settingsViewControllerDidPickTransparency(WBPanel* p, int v) override {
        add("settingsTransparency", p, v);
    }
    void settingsViewControllerDidPickFontSize(WBPanel* p, int v) override { add("settingsFontSize", p, v); }
    void settingsViewControllerDidPickFontStyle(WBPanel* p, int v) override {
        add("settingsFontStyle", p, v);
    }
    // This callback has no panel argument, so its line carries no tag, unlike the lines built by
    // add.
    void viewWasDismi3(bool f) override { reports << QString("wasDismi3 %1").arg(f); }
    void viewControllerDidPickWidth(WBPanel* p, int v) override { add("width", p, v); }
    void viewControllerDidPickTransparency(WBPanel* p, int v) override { add("transparency", p, v); }
    void viewControllerDidPickColor(WBPanel* p, const Color& c) override { add("color", p, colour(c)); }
    void viewControllerDidPickFontSize(WBPanel* p, int v) override { add("fontSize", p, v); }
    void viewControllerDidPickFontStyle(WBPanel* p, int v) override { add("fontStyle", p, v); }
    // The flag is written as 0 or 1.
    void viewControllerWasDismissed1(WBPanel* p, bool f) override { add("wasDismissed1", p, int(f)); }

private:
    // A null panel is written with tag -1; ints and strings both reach the line through
    // QVariant::toString.
    void add(const char* op, WBPanel* p, const QVariant& v) {
        reports << QString("%1 %2 %3").arg(op).arg(p ? p->tag : -1).arg(v.toString());
    }
};

// Shows a panel as a presenter would and closes it again.
struct Presented {
    // Sizes the panel, then calls willAppear, shows it and calls didAppear, in the order a
    // presenter would.
    explicit Presented(QWidget* panel, QSize size = QSize(320, 620)) : widget(panel) {
        widget->resize(size);
        // A panel that asks to be dismissed closes through the same guarded path. The handler
        // keeps this, so a Presented must stay where it was built while its panel is shown.
        PanelPresentation::setDismissHandler(widget, [this] { close(); });
        PanelPresentation::willAppear(widget);
        widget->show();
        PanelPresentation::didAppear(widget);
    }
    // Owns the panel: closes it if it is still open, then deletes it.
    ~Presented() {
        close();
        delete widget;
    }
    void close() {
        if (closed)
            return;
        // Set before willDisappear, so a dismissal during that call, or the destructor after a
        // dismissal, does not report a second time.
        closed = true;
        PanelPresentation::willDisappear(widget);
        widget->hide();
    }
    QWidget* widget;
    bool closed = false;
};
