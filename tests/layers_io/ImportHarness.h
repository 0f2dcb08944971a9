#pragma once
#include "layers_io/DesktopServices.h"
#include "platform/Dialogs.h"
#include "platform/Queues.h"
#include "platform/Screen.h"
#include "tests/canvas/CanvasHarness.h"

#include <QtCore/QRect>

// A device profile for a test: screen size in points and idiom.
struct Profile {
    const char* name;
    QSizeF screen;
    bool pad;
};
inline const Profile kPhone{"phone 375x667", QSizeF(375, 667), false};
inline const Profile kTablet{"tablet 1024x768", QSizeF(1024, 768), true};

// A headless canvas on a device profile, with scripted dialogs and desktop
// services installed.
struct ImportHarness {
    explicit ImportHarness(const Profile& p) {
        Screen::setSize(p.screen);
        Screen::setIdiom(p.pad ? Screen::Idiom::Pad : Screen::Idiom::Phone);
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        Dialogs::setShared(std::move(d));
        auto s = std::make_unique<ScriptedDesktopServices>();
        services = s.get();
        DesktopServices::setShared(std::move(s));
        h = std::make_unique<CanvasHarness>(p.screen);
        // As the window does: the notice goes when the tracing touch ends.
        h->canvas->onHideProgressHud = [] { Dialogs::shared().hideHud(); };
        services->documents = h->env.documents();
        services->pictures = h->env.documents() + "/../Pictures";
        services->cache = h->env.documents() + "/../cache";
    }
    ~ImportHarness() {
        h.reset();
        Dialogs::setShared(nullptr);
        DesktopServices::setShared(nullptr);
        Screen::setIdiom(Screen::Idiom::Pad);
    }
    WBDrawingViewController& canvas() { return *h->canvas; }
    // Answers the open alert and runs what it queued.
    void answer(const QString& button) {
        ASSERT_TRUE(dialogs->answerAlert(button)) << button.toStdString();
        MainQueue::drain();
    }
    QString lastAlertTitle() const {
        return dialogs->shown().empty() ? QString() : dialogs->shown().back().title;
    }
    QStringList lastButtons() const {
        return dialogs->shown().empty() ? QStringList() : dialogs->shown().back().buttons;
    }

    ScriptedDialogs* dialogs = nullptr;
    ScriptedDesktopServices* services = nullptr;
    std::unique_ptr<CanvasHarness> h;
};

// The smallest pixel rectangle holding every pixel with alpha above a threshold.
inline QRect opaqueBounds(const Image& image, int minAlpha = 128) {
    const QImage& q = image.qimage();
    QRect r;
    for (int y = 0; y < q.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(q.constScanLine(y));
        for (int x = 0; x < q.width(); ++x)
            if (qAlpha(row[x]) >= minAlpha)
                r |= QRect(x, y, 1, 1);
    }
    return r;
}

inline Image solidPicture(QSize size, QColor colour) {
    QImage q(size, QImage::Format_ARGB32_Premultiplied);
    q.fill(colour);
    return Image(q);
}
