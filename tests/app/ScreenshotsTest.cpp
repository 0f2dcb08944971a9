#include "app/CanvasWindow.h"
#include "canvas/WBDrawingViewController.h"
#include "layers_io/DesktopServices.h"
#include "layers_io/ui/PremadePickerWidget.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/ui/WidgetDialogs.h"
#include "tests/support/TestEnv.h"

#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <gtest/gtest.h>

// Pictures of the import and export screens for a person to look at. Runs
// only when POSTERLY_SCREENSHOTS names a folder to write them into.
namespace {

QString shotsFolder() {
    return qEnvironmentVariable("POSTERLY_SCREENSHOTS");
}

// The window with the open dialog drawn over its middle, as the screen shows it.
QImage withDialog(QWidget& window) {
    QImage shot = window.grab().toImage();
    QPainter p(&shot);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && qobject_cast<QDialog*>(w)) {
            p.fillRect(shot.rect(), QColor(0, 0, 0, 70));
            const QImage d = w->grab().toImage();
            const QPoint at((shot.width() - d.width()) / 2, (shot.height() - d.height()) / 2);
            p.fillRect(QRect(at + QPoint(3, 5), d.size()), QColor(0, 0, 0, 50));
            p.drawImage(at, d);
        }
    return shot;
}

void closeDialogs(QWidget& window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window)
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->done(0);
    QApplication::processEvents();
}

} // namespace

TEST(Screenshots, ImportAndExport) {
    const QString out = shotsFolder();
    if (out.isEmpty())
        GTEST_SKIP() << "set POSTERLY_SCREENSHOTS to a folder to take them";
    QDir().mkpath(out);
    TestEnv env;
    CanvasWindow window(QSizeF(1024, 768));
    Dialogs::setShared(std::make_unique<WidgetDialogs>(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& c = window.controller();

    c.showImportPrompt();
    QTest::qWait(200);
    withDialog(window).save(out + "/import-menu.png");
    closeDialogs(window);

    // A "photo": the landscape design, placed fitted.
    c.imagePickerControllerDidFinishPickingMediaWithInfo(Resources::imageNamed("A7.jpg"));
    QTest::qWait(200);
    withDialog(window).save(out + "/placement-choice.png");
    closeDialogs(window);
    c.placePhotoAspectFit(Resources::imageNamed("A7.jpg"));
    QTest::qWait(200);
    window.grab().save(out + "/placed-photo.png");

    c.showExportPrompt();
    QTest::qWait(200);
    withDialog(window).save(out + "/export-menu.png");
    closeDialogs(window);

    c.shareTapped();
    QTest::qWait(200);
    withDialog(window).save(out + "/share-menu.png");
    closeDialogs(window);

    struct Device {
        const char* name;
        bool pad;
        QSizeF screen;
    } devices[] = {{"phone", false, QSizeF(375, 667)}, {"tablet", true, QSizeF(1024, 768)}};
    for (const Device& d : devices) {
        Button_ExampleViewController model;
        model.loadView();
        PremadePickerWidget picker(model, d.pad, d.screen);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QTest::qWait(100);
        picker.grab().save(QString("%1/premade-%2.png").arg(out, d.name));
    }
    MainQueue::drain();
    Dialogs::setShared(nullptr);
}
