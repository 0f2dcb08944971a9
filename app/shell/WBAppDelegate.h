#pragma once
#include "platform/Screen.h"

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <functional>
#include <optional>

// The application's start-up: first-launch defaults, the per-launch resets of
// the screen flags, the launch and foreground counters behind the review and
// more-apps prompts, and the choice of the screen set that fits the device.
// It owns no documents and no drawing state; the window installs the chosen
// set's first screen through `installScreenSet`.
class WBAppDelegate {
public:
    // The three layouts of our screens, chosen by the main screen's size, and
    // `Configured` for devices none of them is made for (the standard tablet).
    enum class ScreenSet { Configured, iPhone45, iPhone6Plus, iPadPRO };

    static ScreenSet screenSetFor(std::optional<Screen::Idiom> idiom, QSizeF screenBounds);
    // "WBVelmora_iPhone45", "WBVelmora_iPhone6+", "WBVelmora_iPadPRO"; empty for Configured.
    static QString storyboardName(ScreenSet set);

    // The settings handed to the rating prompt component on systems before 10.3.
    struct RatingPromptSettings {
        QString applicationIdentifier;
        int daysUntilPrompt = 0;
        int usesUntilPrompt = 3;
        int significantEventsUntilPrompt = -1;
        double timeBeforeRemindingDays = 2;
        bool debug = false;
    };

    bool applicationDidFinishLaunchingWithOptions();
    void applicationWillEnterForeground();
    void applicationWillResignActive() {}
    void applicationDidEnterBackground() {}
    void applicationDidBecomeActive() {}
    void applicationWillTerminate() {}

    // The more-apps prompt and its answer (0 "No Thanks", 1 "Check it Out", 2 "Remind me later").
    void showAppsPopout();
    void alertViewClickedButtonAtIndex(int index);
    // Opens the maker's page of other apps through the desktop's URL handler.
    void moreApps();

    // The leading numeric value of a version string ("10.3.1" -> 10.3).
    static double leadingVersionValue(const QString& version);
    bool systemBelow10_3() const { return leadingVersionValue(systemVersion) < 10.3; }

    // The desktop is always a current system; tests set older versions.
    QString systemVersion = QStringLiteral("17.0");
    std::optional<Screen::Idiom> idiom = Screen::idiom();
    QSizeF screenBounds = Screen::size();
    std::function<void(ScreenSet)> installScreenSet;

    // What the last launch chose, and what the rating component was told.
    std::optional<ScreenSet> chosenScreenSet;
    std::optional<RatingPromptSettings> ratingPrompt;
    int ratingPromptLaunches = 0;
    int ratingPromptForegroundEvents = 0;
};
