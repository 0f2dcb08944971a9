// Draws every settings panel on a phone and a tablet profile into PNGs, to
// look at them: panel_shots <output folder>. Not part of the test suite.
#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "panels/PanelNavigationController.h"
#include "panels/PanelPopover.h"
#include "panels/Panels.h"
#include "panels/WBBrushSettingsViewController.h"
#include "panels/WBColorPickerViewController.h"
#include "panels/WBDrawingToolsViewController.h"
#include "panels/WBFontSizeViewController.h"
#include "panels/WBLineWidthViewController.h"
#include "panels/WBToolSettingsViewController.h"
#include "panels/WBTransparencyViewController.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <functional>

namespace {
// Presents a panel in a popover over a dark host of the given size and lets queued work settle. It
// then runs act if given, saves the host's image to path and dismisses the popover. On the pad
// idiom the popover points at a 40 by 30 rect centred at the top, and on phones it gets an empty
// anchor.
void shoot(QWidget* presented, QSize size, const QString& path, const std::function<void()>& act = {}) {
    QWidget host;
    host.resize(size);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(16, 18, 21));
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    host.show();
    auto* popover = new PanelPopover(presented, &host,
                                     Screen::isPad() ? QRect(size.width() / 2 - 20, 4, 40, 30) : QRect(),
                                     Screen::isPad(), QRect(QPoint(0, 0), size));
    // Five rounds, because work run in one round may post more for the next.
    for (int i = 0; i < 5; ++i) {
        MainQueue::drain();
        QApplication::processEvents();
    }
    // act runs after the panel has settled, so it works on the shown panel, as opening the font
    // list does.
    if (act)
        act();
    MainQueue::drain();
    QApplication::processEvents();
    host.grab().save(path);
    popover->dismiss();
    QApplication::processEvents();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an output folder it prints usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: panel_shots <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir store;
    // Settings go to a temporary store, so toggling ColorBrushBool below leaves no saved settings
    // behind.
    UserDefaults::setStorePath(store.path() + "/defaults.ini");
    Panels::install();
    struct Profile {
        const char* name;
        bool pad;
        QSize screen;
    } profiles[] = {
        {"phone", false, {375, 667}}, {"tall-phone", false, {375, 812}}, {"tablet", true, {768, 1024}}};
    for (const Profile& prof : profiles) {
        Screen::setIdiom(prof.pad ? Screen::Idiom::Pad : Screen::Idiom::Phone);
        Screen::setSize(prof.screen);
        WBDrawingViewController canvas(QSizeF(prof.screen));
        canvas.viewDidLoad();
        // The tablet host is 768 by 820 rather than the full screen height; phones use their
        // screen size.
        const QSize size = prof.pad ? QSize(768, 820) : prof.screen;
        const QString base = out + "/" + prof.name + "-";
        // Builds a fresh settings controller on each call, set to the pen with fixed width,
        // transparency and font size and the canvas's two colours.
        auto settings = [&] {
            auto* p = new WBToolSettingsViewController;
            p->tool = "Pen";
            p->drawingTools = &canvas.drawingTools;
            p->color1 = canvas.toolSettings->primaryColor;
            p->color2 = canvas.toolSettings->secondaryColor;
            p->lineWidth = 12, p->transparency = 35, p->fontSize = 44;
            return p;
        };
        shoot(new PanelNavigationController(settings()), size, base + "tool-settings.png");
        {
            auto* list = new WBDrawingToolsViewController;
            list->drawingTools = &canvas.drawingTools;
            shoot(new PanelNavigationController(list), size, base + "tool-list.png");
        }
        {
            auto* p = new WBLineWidthViewController;
            p->lineWidth = 24, p->transparency = 35, p->color = canvas.toolSettings->primaryColor;
            shoot(p, size, base + "line-width.png");
        }
        {
            auto* p = new WBTransparencyViewController;
            p->transparency = 35;
            shoot(p, size, base + "transparency.png");
        }
        {
            auto* p = new WBFontSizeViewController;
            p->fontSize = 44, p->color = canvas.toolSettings->primaryColor;
            shoot(p, size, base + "font.png");
            // A second controller for the list shot, since each shoot dismisses the panel it
            // presented; changeFont runs once it has settled.
            auto* q = new WBFontSizeViewController;
            q->fontSize = 44, q->color = canvas.toolSettings->primaryColor;
            shoot(q, size, base + "font-list.png", [q] { q->changeFont(); });
        }
        {
            auto* p = new WBColorPickerViewController;
            p->color = canvas.toolSettings->secondaryColor, p->tag = 2;
            shoot(p, size, base + "colour.png");
        }
        // The brush panel is shot twice, with ColorBrushBool off and then on.
        UserDefaults::standard().setBool("ColorBrushBool", false);
        shoot(new WBBrushSettingsViewController, size, base + "brushes.png");
        UserDefaults::standard().setBool("ColorBrushBool", true);
        shoot(new WBBrushSettingsViewController, size, base + "colour-brushes.png");
        // Clears the canvas's temporary cache before the next profile builds a new canvas.
        canvas.clearCacheTemp();
    }
    // The editor window with a panel open next to its button.
    Screen::setIdiom(Screen::Idiom::Pad);
    Screen::setSize({1024, 768});
    for (const char* button : {"Width", "Settings"}) {
        CanvasWindow window(QSizeF(1024, 768));
        window.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // Looks up the action by object name; if none matches, the window is shot with no panel
        // open.
        if (auto* a = window.findChild<QAction*>(button))
            a->trigger();
        for (int i = 0; i < 5; ++i) {
            MainQueue::drain();
            QApplication::processEvents();
        }
        window.grab().save(out + "/window-" + QString(button).toLower() + ".png");
        // Each window is closed and then destroyed at the end of its pass, before the next
        // button's window opens.
        window.close();
    }
    MainQueue::drain();
    return 0;
}
